/*
 * Lets the user pick a folder and drives an import behind a modal dialog. The constructor lays out
 * the bars and prepares a worker thread, and start() launches it. Progress reports are queued to
 * advance() in the window's thread, and the thread's finished signal leads to finish(), which
 * closes the dialog on failure or fills the report on success. m_running blocks closing between
 * start() and finish(), and m_agreed carries the result out of the worker. The import is held by
 * reference and must outlive the dialog, whose destructor still uses it.
 */
#include "admin/ui/formlegacyimport.h"

#include "admin/legacyimport/legacyimport.h"
#include "app/input/buttonrow.h"
#include "core/bidi.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

// Empty options replace Qt's default of ShowDirsOnly, which would hide the files.
QString chooseLegacyFolder(QWidget* parent)
{
    // Files are shown too, so the shop sees its database.mdb or BackupNV_*.Zip in the folder it picks.
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("پوشه پرونده ها یا پشتیبان های نسخه پیشین را انتخاب کنید"), QDir::homePath(),
        QFileDialog::Options());
}

FormLegacyImport::FormLegacyImport(LegacyImport& import, QWidget* parent) : QDialog(parent), m_import(import)
{
    setObjectName(QStringLiteral("FormLegacyImport"));
    setWindowTitle(QStringLiteral("آوردن اطلاعات نسخه پیشین"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_status = new QLabel(QStringLiteral("اطلاعات نسخه پیشین آورده می شود؛ تا پایان کار برنامه را نبندید."));
    m_status->setObjectName(QStringLiteral("Label1"));
    m_status->setWordWrap(true);

    auto* tables = new QWidget;
    auto* grid = new QGridLayout(tables);
    const QStringList steps = m_import.steps();
    for (int i = 0; i < steps.size(); ++i) {
        auto* gauge = new QProgressBar;
        gauge->setObjectName(QStringLiteral("Gauge%1").arg(i + 1));
        gauge->setRange(0, 1);
        gauge->setValue(0);
        grid->addWidget(new QLabel(bidi::leftToRight(steps.at(i))), i, 0);
        grid->addWidget(gauge, i, 1);
        // Bars are found again by step name, so progress must be reported under the same names
        // that steps() gives.
        m_gauges.insert(steps.at(i), gauge);
    }
    grid->setColumnStretch(1, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(tables);
    scroll->setWidgetResizable(true);

    m_report = new QPlainTextEdit;
    m_report->setObjectName(QStringLiteral("Memo1"));
    m_report->setReadOnly(true);
    m_report->setPlaceholderText(QStringLiteral("گزارش پس از پایان کار اینجا نشان داده می شود."));

    m_continue = buttonrow::button(this, "BitBtn1", QStringLiteral("ادامه"));
    m_continue->setEnabled(false);
    connect(m_continue, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(scroll, 3);
    layout->addWidget(m_report, 2);
    layout->addLayout(buttonrow::row({m_continue}, buttonrow::Placement::Centre));
    resize(860, 640);

    // Widgets may be touched only in the window's thread, so the report is copied into a queued
    // call. With the dialog as its context, a call still pending when the dialog is destroyed is
    // dropped.
    m_import.setProgress([this](const QString& step, qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [this, step, done, total] { advance(step, done, total); }, Qt::QueuedConnection);
    });
    m_worker = QThread::create([this] { m_agreed = m_import.run(); });
    m_worker->setParent(this);
    connect(m_worker, &QThread::finished, this, &FormLegacyImport::finish);
}

FormLegacyImport::~FormLegacyImport()
{
    // The wait comes first, so the worker can no longer be calling the callback when it is
    // replaced. The replacement is needed because the old one captured this dialog, which the
    // import outlives.
    m_worker->wait();
    m_import.setProgress([](const QString&, qint64, qint64) {});
}

void FormLegacyImport::start()
{
    // QThread would allow a finished thread to start again, hence the second test.
    if (m_worker->isRunning() || m_worker->isFinished())
        return;
    m_running = true;
    m_worker->start();
}

int FormLegacyImport::exec()
{
    start();
    return QDialog::exec();
}

void FormLegacyImport::reject()
{
    if (m_running)
        return;
    // Once the import has succeeded, leaving by Escape also counts as Accepted, because the data
    // is already written.
    done(m_agreed ? Accepted : Rejected);
}

void FormLegacyImport::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FormLegacyImport::advance(const QString& step, qint64 done, qint64 total)
{
    QProgressBar* gauge = m_gauges.value(step);
    if (!gauge)
        return;
    // An empty table is whole at once; a bar of range 0 would wait forever instead.
    gauge->setRange(0, int(qMax<qint64>(total, 1)));
    // With 40 of 160 rows the bar stands at a quarter; with a total of 0 the range is 0 to 1 and
    // the value 1, so it is full.
    gauge->setValue(int(total > 0 ? done : 1));
}

void FormLegacyImport::finish()
{
    m_running = false;
    if (!m_agreed) {
        done(Rejected);
        return;
    }
    m_status->setText(QStringLiteral("اطلاعات سال های %1 آورده شد و همه ارقام با پرونده های نسخه پیشین یکی "
                                     "است. %2 یافته؛ گزارش در این پرونده نگه داشته شد:\n%3")
                          .arg(m_import.years().join(QStringLiteral("، ")))
                          .arg(m_import.findings().size())
                          .arg(bidi::leftToRight(QDir::toNativeSeparators(m_import.reportPath()))));
    // A finding reads right to left though it begins with its file's name ("1403.mdb، …"), which is
    // kept whole; the figures read left to right.
    QStringList report;
    for (const QString& line : m_import.findings()) {
        const qsizetype fileEnd = line.indexOf(QChar(0x060C));
        // U+060C is the Arabic comma that ends the file name; it stays with the rest of the line.
        // The U+200F mark puts a right-to-left character ahead of the Latin name.
        report << QChar(0x200F) + bidi::leftToRight(line.left(fileEnd)) + line.mid(fileEnd);
    }
    report << m_import.figureLines();
    m_report->setPlainText(report.join(QLatin1Char('\n')));
    m_continue->setEnabled(true);
    m_continue->setFocus();
}
