#include "reports/ui/formshowreportt.h"

#include "app/appcontext.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "core/searchtext.h"
#include "core/sentences.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/ui/formreporttamirat.h"
#include "reports/ui/reportpreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

struct GridColumn
{
    const char* name;
    const char* title;
    int width;
};

const GridColumn kColumns[] = {
    {"code", "کد", 100},
    {"date_daryaft", "تاریخ دریافت", 100},
    {"date_tamir", "تاریخ تعمیر", 100},
    {"date_tahvil", "تاریخ تحویل", 100},
    {"date_bargasht", "تاریخ برگشت", 100},
    {"tamirkar_name", "نام مشتری ثابت", 180},
    {"customer", "نام مشتری", 180},
    {"devicename", "نام دستگاه", 180},
    {"st_price", "مبلغ تعمیر", 120},
    {"st_mandeh", "مبلغ باقیمانده", 120},
    {"status", "وضعیت", 100},
};

// Centres every cell of the grid.
class CentredRows final : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QSqlQueryModel::data(index, role);
    }
};

} // namespace

FormShowReportT::FormShowReportT(AppContext& ctx, FormReportTamirat& criteria, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_criteria(criteria), m_search(new PersianEdit(this)),
      m_grid(new QTableView(this)), m_model(new CentredRows(this)),
      m_ownPreview(std::make_unique<report::PrintPreview>(ctx.messages)), m_preview(m_ownPreview.get())
{
    setObjectName(QStringLiteral("FormShowReportT"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    resize(1200, 600);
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
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);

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
    ViewReport();
    const QSqlRecord record = m_model->record();
    for (int c = 0; c < record.count(); ++c)
        m_grid->setColumnHidden(c, true);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const int c = record.indexOf(QLatin1String(kColumns[i].name));
        m_grid->setColumnHidden(c, false);
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(c), i);
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumns[i].title));
        m_grid->setColumnWidth(c, kColumns[i].width);
    }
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
    try {
        m_model->setQuery(workreport::select(m_ctx.db.handle(), criteria));
        // The printed report takes the grid's rows, so all of them are read, not only the first screenful.
        while (m_model->canFetchMore())
            m_model->fetchMore();
    } catch (const DbError& error) {
        m_model->clear();
        reportFailure(m_ctx.messages, sentences::kReportReadFailed, error);
    }
}

void FormShowReportT::SpeedButton1Click()
{
    m_preview->show(workreport::document(*m_model, m_criteria.period()), 100, this);
    // Coming back from the preview counts as a new activation: every row of the criteria again.
    FormActivate();
}
