/*
 * Shows the modal dialog that backs up the current fiscal year to a chosen drive or folder, or
 * restores it from there. Showing it closes the database, applies the user's rights and focuses
 * the first permitted option. The checked option and the chosen drive decide the rest: changing
 * either refreshes the list of restorable backups, and confirming builds a BackupService for that
 * one operation, which reports its progress to the gauge. Success closes the dialog; a refusal or
 * failure leaves it open for another try.
 */
#include "admin/ui/formbkf.h"

#include "admin/backup/backupmessages.h"

#include "app/appcontext.h"
#include "app/input/buttonrow.h"
#include "app/messages.h"
#include "app/rights.h"
#include "data/database.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString NoDrive = QStringLiteral("درایوی برای فایل پشتیبان انتخاب نشده است");
const QString LocalOnly = QStringLiteral("پشتیبان فقط در پوشه BackUp برنامه ذخیره شد؛ برای نگهداری نسخه دوم "
                                         "دفعه بعد یک درایو یا پوشه دیگر انتخاب کنید");
// The last entry of the drive list: the user picks a folder of their own.
const QString OthersConnected = QStringLiteral(
    "باجه های دیگری به پایگاه داده وصل هستند؛ بازیابی انجام نشد. ابتدا برنامه را در همه باجه ها ببندید.");
// This entry carries no item data, so its root reads as empty and counts as no drive chosen until
// a folder is picked.
const QString OtherFolder = QStringLiteral("پوشه دیگر...");

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

Formbkf::Formbkf(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ctx(ctx),
      m_backupOption(named(new QRadioButton(QStringLiteral("پشتیبانگیری")), "RadioButton1")),
      m_restoreOption(named(new QRadioButton(QStringLiteral("بازیابی")), "RadioButton2")),
      m_drives(named(new QComboBox, "DriveComboBox1")), m_fileName(named(new QLabel, "Label1")),
      m_generations(named(new QComboBox, "ComboBox1")), m_gauge(named(new QProgressBar, "Gauge1")),
      m_confirm(named(new QPushButton(QStringLiteral("تایید")), "BitBtn2")),
      m_cancel(named(new QPushButton(QStringLiteral("انصراف")), "BitBtn1"))
{
    setObjectName(QStringLiteral("Formbkf"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    (new QVBoxLayout(this))->addWidget(panel);
    layout()->setContentsMargins(0, 0, 0, 0);

    // This row puts both options under the same parent, which is what makes Qt keep only one of
    // them checked.
    auto* options = new QHBoxLayout;
    options->addWidget(m_backupOption);
    options->addWidget(m_restoreOption);
    options->addStretch();

    auto* place = new QGroupBox(QStringLiteral("مکان فایل پشتیبان"));
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->addWidget(m_drives);
    placeLayout->addWidget(m_fileName);
    auto* generationRow = new QHBoxLayout;
    generationRow->addWidget(new QLabel(QStringLiteral("پشتیبان برای بازیابی:")));
    generationRow->addWidget(m_generations, 1);
    placeLayout->addLayout(generationRow);
    // The dialog runs right to left and its children inherit that, so the path needs its own
    // direction. Plain text keeps a folder name with markup characters from being read as rich
    // text.
    m_fileName->setLayoutDirection(Qt::LeftToRight);
    m_fileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_fileName->setTextFormat(Qt::PlainText);

    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    m_gauge->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #7a8ca5; background: white; }"
                                          "QProgressBar::chunk { background: #1f5fbf; }"));

    auto* content = new QVBoxLayout(panel);
    content->addLayout(options);
    content->addWidget(place);
    content->addWidget(m_gauge);
    content->addLayout(buttonrow::saveCancel(this, m_confirm, m_cancel));
    setMinimumWidth(380);

    for (QWidget* control :
         {static_cast<QWidget*>(m_backupOption), static_cast<QWidget*>(m_restoreOption),
          static_cast<QWidget*>(m_drives), static_cast<QWidget*>(m_confirm), static_cast<QWidget*>(m_cancel)})
        control->installEventFilter(this);
    connect(m_drives, &QComboBox::currentIndexChanged, this, &Formbkf::DriveComboBox1Change);
    // currentIndexChanged also follows changes made by code, while activated comes only from the
    // user. The folder dialog hangs on the latter, so filling the list or selecting an entry in
    // code cannot open it.
    connect(m_drives, &QComboBox::activated, this, &Formbkf::DriveComboBox1Activated);
    connect(m_restoreOption, &QRadioButton::toggled, this, &Formbkf::fillGenerations);
    connect(m_confirm, &QPushButton::clicked, this, &Formbkf::BitBtn2Click);
    m_pickFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("انتخاب پوشه پشتیبان"),
                                                 QDir::homePath());
    };
    setDrives(backupPlaces(QDir::homePath()));
}

void Formbkf::setDrives(const QVector<Drive>& drives)
{
    m_drives->clear();
    for (const Drive& drive : drives)
        m_drives->addItem(drive.label, drive.root);
    // Must stay last, because DriveComboBox1Activated recognises it by its position.
    m_drives->addItem(OtherFolder);
    DriveComboBox1Change();
}

// Choosing "another folder" asks for it; the folder joins the list above that entry.
void Formbkf::DriveComboBox1Activated(int index)
{
    if (index != m_drives->count() - 1)
        return;
    // With two drives the entry sits at index 2. The picked folder is inserted at 2, which pushes
    // the entry to 3, and selecting 2 makes the folder current and refreshes the path shown. A
    // cancelled pick goes to the first entry instead.
    const QString folder = m_pickFolder();
    if (folder.isEmpty()) {
        m_drives->setCurrentIndex(0);
        return;
    }
    m_drives->insertItem(index, QDir::toNativeSeparators(folder), folder);
    m_drives->setCurrentIndex(index);
}

void Formbkf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void Formbkf::FormActivate()
{
    // Closed before the user can confirm, so that BackupService starts from a closed database.
    m_ctx.db.close();
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    // The general rights are applied first, so CanBackup and CanRestore have the last word on
    // these two buttons.
    applyRights(this, m_ctx.state.Rights);
    m_backupOption->setEnabled(m_ctx.state.CanBackup);
    m_restoreOption->setEnabled(m_ctx.state.CanRestore);
    // Focus also checks the option, through eventFilter. With neither right no option is focused,
    // and BitBtn2Click does nothing, since it needs an option that is both checked and enabled.
    if (m_backupOption->isEnabled())
        m_backupOption->setFocus();
    else if (m_restoreOption->isEnabled())
        m_restoreOption->setFocus();
    DriveComboBox1Change();
}

void Formbkf::DriveComboBox1Change()
{
    const QString root = m_drives->currentData().toString();
    m_fileName->setText(root.isEmpty() ? QString()
                                       : QDir::toNativeSeparators(BackupService::driveYearFile(
                                             root, m_ctx.state.FiscalYear, m_ctx.db.onServer())));
    fillGenerations();
}

// The backups of the chosen drive a restore can bring back, newest first.
void Formbkf::fillGenerations()
{
    m_generations->clear();
    const QString root = m_drives->currentData().toString();
    // Unchecking the restore option also leads here, and then the list is left empty and disabled.
    const bool restoring = m_restoreOption->isChecked() && m_restoreOption->isEnabled();
    if (!root.isEmpty() && restoring) {
        // An empty name stands for the latest backup. It gets a readable caption but is stored
        // empty, and runRestore passes it to the service unchanged.
        for (const QString& generation :
             BackupService::generationsOn(root, m_ctx.state.FiscalYear, m_ctx.db.onServer()))
            m_generations->addItem(generation.isEmpty() ? QStringLiteral("آخرین پشتیبان") : generation,
                                   generation);
    }
    m_generations->setEnabled(m_generations->count() > 0);
}

void Formbkf::BitBtn2Click()
{
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    // Checked alone is not enough, since a disabled option can still be checked.
    const bool backup = m_backupOption->isChecked() && m_backupOption->isEnabled();
    const bool restore = m_restoreOption->isChecked() && m_restoreOption->isEnabled();
    if (!backup && !restore)
        return;
    const QString root = m_drives->currentData().toString();
    // Without a drive a backup is still made in the local folder; a restore needs one.
    if (root.isEmpty() && restore) {
        m_ctx.messages.show(NoDrive, Messages::Icon::Warning);
        return;
    }
    BackupService service(m_ctx.db,
                          {m_ctx.state.FiscalYear, m_ctx.state.YearDbPath, m_ctx.state.CommonDbPath});
    if (m_freeSpace)
        service.setFreeSpace(m_freeSpace);
    service.setProgress([this](qint64 value, qint64 maximum) { showProgress(value, maximum); });
    if (backup)
        runBackup(service, root);
    else
        runRestore(service, root);
}

void Formbkf::runBackup(BackupService& service, const QString& driveRoot)
{
    if (!m_ctx.messages.ask(QStringLiteral("آیا میخواهید از اطلاعات امسال پشتیبان تهیه کنید؟"),
                            Messages::Icon::Information))
        return;
    const BackupService::Result result = service.backup(driveRoot);
    if (result != BackupService::Result::Done)
        qWarning("backup not made: %s", qPrintable(service.lastError()));
    switch (result) {
    case BackupService::Result::Done:
        m_ctx.messages.show(backupmessages::afterBackup(result, service) +
                                (driveRoot.isEmpty() ? QStringLiteral("\n\n") + LocalOnly : QString()),
                            Messages::Icon::Information);
        accept();
        break;
    // Lack of space is shown as a warning, as the user can choose another place and confirm again.
    case BackupService::Result::NoSpaceForYear:
    case BackupService::Result::NoSpaceForCommon:
        m_ctx.messages.show(backupmessages::afterBackup(result, service), Messages::Icon::Warning);
        break;
    default:
        m_ctx.messages.show(backupmessages::afterBackup(result, service), Messages::Icon::Error);
        break;
    }
}

// Where the clerk finds the backup just made: the files on the chosen drive and the program's own copy.
void Formbkf::runRestore(BackupService& service, const QString& driveRoot)
{
    // Passes Answer::No, which the backup question does not, because going on here gives up the
    // current data.
    if (!m_ctx.messages.ask(
            QStringLiteral(
                "آیا میخواهید بازیابی اطلاعات انجام دهید.با این کار اطلاعات فعلی از بین میرود ادامه میدهید؟"),
            Messages::Icon::Warning, Messages::Answer::No))
        return;
    const QString generation = m_generations->currentData().toString();
    BackupService::Result result = service.restore(driveRoot, generation);
    // The first restore stops at an older backup and leaves the decision to the user. After a Yes
    // the same call is repeated with the acceptance set, and its result replaces the first, so the
    // switch below judges the final outcome.
    if (result == BackupService::Result::OlderBackup &&
        m_ctx.messages.ask(backupmessages::olderBackupQuestion(service, m_ctx.state.FiscalYear),
                           Messages::Icon::Warning, Messages::Answer::No)) {
        service.setAcceptOlderBackup(true);
        result = service.restore(driveRoot, generation);
    }
    switch (result) {
    case BackupService::Result::Done:
        accept();
        return;
    case BackupService::Result::OlderBackup:
        return; // the user said No: nothing was changed, as the question said
    case BackupService::Result::InUse:
        m_ctx.messages.show(OthersConnected, Messages::Icon::Warning);
        return;
    default:
        break;
    }
    qWarning("restore not made: %s", qPrintable(service.lastError()));
    m_ctx.messages.show(backupmessages::afterRestore(result, service, m_ctx.state.FiscalYear),
                        result == BackupService::Result::BackupMissing ? Messages::Icon::Warning
                                                                       : Messages::Icon::Error);
}

// The gauge is a percentage of the whole operation, or the bytes of a copy
// against the file's size; sizes beyond its range are scaled down.
void Formbkf::showProgress(qint64 value, qint64 maximum)
{
    // A maximum of 5,000,000,000 is too large for int even when halved, so shift becomes 2 and the
    // range ends at 1,250,000,000. A value of 2,500,000,000 becomes 625,000,000, still half. A
    // maximum of 0 gives the range 0 to 0, which Qt draws as a busy bar.
    int shift = 0;
    while ((maximum >> shift) > std::numeric_limits<int>::max())
        ++shift;
    m_gauge->setRange(0, int(maximum >> shift));
    m_gauge->setValue(int(value >> shift));
    // The operation is called from the click handler and blocks it, so the gauge is kept up to
    // date by handling events here. User input is held back, or another click on the confirm
    // button could start a second operation inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool Formbkf::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the button still takes the focus. Checking the restore option
    // here also fills its list, through toggled.
    if (event->type() == QEvent::FocusIn && (watched == m_backupOption || watched == m_restoreOption))
        static_cast<QRadioButton*>(watched)->setChecked(true);
    if (event->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Enter walks forward from an option to the drive list and on to "تایید";
// Ctrl walks one step back.
bool Formbkf::keyPressed(QObject* watched, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (watched == m_backupOption || watched == m_restoreOption)) {
        m_drives->setFocus();
        return true;
    }
    if (enter && watched == m_drives) {
        // Reads the drive again, as its contents may have changed since it was chosen. This also
        // rebuilds the generation list, so an earlier pick there is lost.
        DriveComboBox1Change();
        m_confirm->setFocus();
        return true;
    }
    if (key != Qt::Key_Control)
        return false;
    // From m_cancel the steps are m_confirm, m_drives, then the checked option, or the restore
    // option when neither is checked. On an option itself Ctrl is not handled.
    if (watched == m_cancel)
        m_confirm->setFocus();
    else if (watched == m_confirm)
        m_drives->setFocus();
    else if (watched == m_drives)
        (m_backupOption->isChecked() ? m_backupOption : m_restoreOption)->setFocus();
    else
        return false;
    return true;
}
