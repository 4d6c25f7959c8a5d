#include "reports/ui/formreporttamirat.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/input/namesuggestions.h"
#include "app/messages.h"
#include "app/rights.h"
#include "core/searchtext.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/reportkeys.h"
#include "reports/ui/formshowreportt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void fillNames(NameList* list, QSqlQuery query, const QString& column)
{
    list->clear();
    while (query.next()) {
        const QString name = columnText(query, column);
        if (!name.isEmpty())
            list->addItem(name);
    }
}

} // namespace

FormReportTamirat::FormReportTamirat(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_from(new SolarDatePicker(this)), m_to(new SolarDatePicker(this)),
      m_dateKind(new PickList(this)), m_status(new PickList(this)), m_customer(new NameList(this)),
      m_account(new NameList(this))
{
    setObjectName(QStringLiteral("FormReportTamirat"));
    setLayoutDirection(Qt::RightToLeft);
    // A title bar the clerk can recognise and drag the dialog by; still no system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("گزارش کارکرد"));
    m_from->setObjectName(QStringLiteral("SolarDatePicker1"));
    m_to->setObjectName(QStringLiteral("SolarDatePicker2"));
    m_dateKind->setObjectName(QStringLiteral("ComboBox1"));
    m_status->setObjectName(QStringLiteral("ComboBox2"));
    m_customer->setObjectName(QStringLiteral("ComboBox3"));
    m_account->setObjectName(QStringLiteral("ComboBox4"));
    // The report covers every name beginning with what was typed, so typing
    // never turns into one whole name by itself.
    for (NameList* names : {m_customer, m_account}) {
        new NameSuggestions(names);
        names->lineEdit()->setMaxLength(searchtext::kMaxLength);
    }
    m_dateKind->addItems(workreport::dateKinds());
    m_status->addItems(workreport::statuses());

    auto* show = new QPushButton(QStringLiteral("نمایش"), this);
    show->setObjectName(QStringLiteral("SpeedButton5"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton6"));
    for (QPushButton* button : {show, cancel})
        button->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("از تاریخ:"), m_from);
    form->addRow(QStringLiteral("تا تاریخ:"), m_to);
    form->addRow(QStringLiteral("نوع عملیات:"), m_dateKind);
    form->addRow(QStringLiteral("وضعیت:"), m_status);
    form->addRow(QStringLiteral("نام مشتری:"), m_customer);
    form->addRow(QStringLiteral("نام مشتری ثابت:"), m_account);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    new EnterOrder({m_from, m_to, m_dateKind, m_status, m_customer, m_account}, show, this);
    connect(show, &QPushButton::clicked, this, &FormReportTamirat::SpeedButton5Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_results = new FormShowReportT(ctx, *this, this);
}

FormReportTamirat::~FormReportTamirat() = default;

void FormReportTamirat::prepare()
{
    m_from->clear();
    m_to->clear();
    const QSqlDatabase db = m_ctx.db.handle();
    fillNames(m_customer, runSql(db, QStringLiteral("select * from TableTamirat order by customer")),
              QStringLiteral("customer"));
    fillNames(m_account, runSql(db, QStringLiteral("select * from TableTamirkar order by name")),
              QStringLiteral("name"));
}

void FormReportTamirat::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyRights(this, m_ctx.state.Rights);
    FormActivate();
}

void FormReportTamirat::FormActivate()
{
    // All four lists start with no text; an unpicked step counts as the receipt date.
    m_dateKind->setCurrentIndex(-1);
    m_status->setCurrentIndex(-1);
    for (NameList* names : {m_customer, m_account}) {
        names->setCurrentIndex(0);
        names->clearEditText();
    }
    m_from->setFocus();
}

workreport::Criteria FormReportTamirat::criteria() const
{
    workreport::Criteria criteria;
    criteria.dateKind = qMax(0, m_dateKind->currentIndex());
    criteria.fromKey = m_ctx.state.ReportFromKey;
    criteria.toKey = m_ctx.state.ReportToKey;
    criteria.status = m_status->currentText();
    criteria.customer = m_customer->currentText();
    criteria.account = m_account->currentText();
    return criteria;
}

workreport::Period FormReportTamirat::period() const
{
    return {m_from->text(), m_to->text(), m_account->currentText().trimmed()};
}

void FormReportTamirat::SpeedButton5Click()
{
    // Eight digits typed without their slashes would read as another day and list nothing.
    const auto key = [](const SolarDatePicker* date) {
        return date->hasValidDate() ? dateKeyText(date->text()) : QString();
    };
    m_ctx.state.ReportFromKey = key(m_from);
    m_ctx.state.ReportToKey = key(m_to);
    const QString problem = workreport::rangeProblem(m_ctx.state.ReportFromKey, m_ctx.state.ReportToKey);
    if (!problem.isEmpty()) {
        m_ctx.messages.show(problem, Messages::Icon::Warning);
        m_from->setFocus();
        return;
    }
    m_results->exec();
}
