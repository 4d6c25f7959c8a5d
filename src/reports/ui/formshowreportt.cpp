#include "reports/ui/formshowreportt.h"

#include "app/appcontext.h"
#include "app/grid/rowpicker.h"
#include "app/input/fields.h"
#include "app/input/narrowcolumns.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "core/clock.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "print/pagedpreview.h"
#include "reports/ui/formreporttamirat.h"
#include "reports/ui/reportpreview.h"
#include "reports/work/workrowsmodel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Designed widths of the grid's columns in pixels, in the Column order; the
// grid keeps their proportions across its width.
const int kColumnWidths[workreport::kColumnCount] = {100, 100, 100, 100, 100, 180, 180, 180, 120, 120, 100};

} // namespace

FormShowReportT::FormShowReportT(AppContext& ctx, FormReportTamirat& criteria, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_criteria(criteria), m_search(new PersianEdit(this)),
      m_grid(new QTableView(this)), m_model(new WorkRowsModel(this)),
      m_ownPreview(std::make_unique<report::PrintPreview>(ctx.messages)), m_preview(m_ownPreview.get()),
      m_readingProgress(
          [this] { return report::progressWindow(this, QStringLiteral("در حال خواندن گزارش...")); })
{
    setObjectName(QStringLiteral("FormShowReportT"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // As large as the screen; window placement trims it to the room beside the menu strip.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(screen->availableGeometry().size());
    auto* label = new QLabel(QStringLiteral("جستجو بر اساس کد:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(searchtext::kMaxLength);
    auto* print = new QPushButton(QStringLiteral("چاپ"), this);
    print->setObjectName(QStringLiteral("SpeedButton1"));
    print->setToolTip(QStringLiteral("چاپ"));
    print->setAutoDefault(false);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    pickRowsOneAtATime(*m_grid);
    letColumnsNarrow(*m_grid);
    m_grid->viewport()->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_search);
    top->addStretch();
    top->addWidget(print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);

    clearsOnEscape(m_search);
    connect(m_search, &QLineEdit::textEdited, this, &FormShowReportT::Edit1KeyUp);
    connect(m_search, &QLineEdit::returnPressed, m_grid, [this] { m_grid->setFocus(); });
    connect(print, &QPushButton::clicked, this, &FormShowReportT::SpeedButton1Click);
}

FormShowReportT::~FormShowReportT() = default;

void FormShowReportT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyRights(this, m_ctx.state.Rights);
    FormActivate();
}

void FormShowReportT::FormActivate()
{
    fitColumns(*m_grid, kColumnWidths, workreport::kColumnCount);
    ViewReport();
}

bool FormShowReportT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_grid->viewport())
        fitColumns(*m_grid, kColumnWidths, workreport::kColumnCount);
    return QDialog::eventFilter(watched, event);
}

const workreport::Rows& FormShowReportT::rows() const
{
    return m_model->rows();
}

void FormShowReportT::ViewReport()
{
    runQuery(QString());
    m_grid->setFocus();
}

void FormShowReportT::Edit1KeyUp()
{
    runQuery(m_search->text());
}

void FormShowReportT::runQuery(const QString& codePrefix)
{
    workreport::Criteria criteria = m_criteria.criteria();
    criteria.codePrefix = codePrefix;
    m_model->setDigits(m_ctx.state.Digits);
    try {
        const std::optional<workreport::Rows> rows =
            workreport::read(m_ctx.db.handle(), criteria, m_readingProgress());
        m_model->setRows(rows.value_or(workreport::Rows()));
        // Back to the criteria rather than a report of some of the rows. Queued, as the
        // window may still be on its way to the screen.
        if (!rows)
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    } catch (const DbError& error) {
        m_model->setRows(workreport::Rows());
        reportFailure(m_ctx.messages, sentences::kReportReadFailed, error);
    }
}

void FormShowReportT::SpeedButton1Click()
{
    report::Document document = workreport::document(m_model->rows(), m_criteria.period());
    document.printedOn = solar::text(m_ctx.clock.today());
    document.digits = m_ctx.state.Digits;
    m_preview->show(document, 100, this);
    // Coming back from the preview counts as a new activation: every row of the criteria again.
    FormActivate();
}
