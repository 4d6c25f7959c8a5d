#include "reports/ui/formnemodar.h"

#include "app/appcontext.h"
#include "app/input/enterorder.h"
#include "app/input/fields.h"
#include "app/messages.h"
#include "app/rights.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/chart/performancechart.h"
#include "reports/ui/progresscaption.h"
#include "reports/ui/reportpreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormNemodar::FormNemodar(AppContext& ctx, int& profitChoice, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_profitChoice(profitChoice), m_period(new PickList(this)),
      m_profit(new PickList(this)), m_ownPreview(std::make_unique<report::PrintPreview>(ctx.messages)),
      m_preview(m_ownPreview.get())
{
    setObjectName(QStringLiteral("FormNemodar"));
    setWindowTitle(QStringLiteral("نمودار"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_period->setObjectName(QStringLiteral("ComboBox2"));
    m_profit->setObjectName(QStringLiteral("ComboBox1"));
    m_period->addItems(PerformanceChart::periods());
    m_profit->addItems(PerformanceChart::profits());
    m_profit->setCurrentIndex(m_profitChoice);

    auto* show = new QPushButton(QStringLiteral("نمایش"), this);
    show->setObjectName(QStringLiteral("Bitbtn2"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("Bitbtn5"));
    for (QPushButton* button : {show, cancel})
        button->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("نمودار کارکرد:"), m_period);
    form->addRow(QStringLiteral("وضعیت سود:"), m_profit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    new EnterOrder({m_period, m_profit}, show, this);
    connect(show, &QPushButton::clicked, this, &FormNemodar::Bitbtn2Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_profit, &QComboBox::currentIndexChanged, this, [this](int index) { m_profitChoice = index; });
}

FormNemodar::~FormNemodar() = default;

void FormNemodar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyRights(this, m_ctx.state.Rights);
    FormActivate();
}

void FormNemodar::FormActivate()
{
    m_period->setCurrentIndex(0);
    m_period->setFocus();
}

void FormNemodar::Bitbtn2Click()
{
    const int period = m_period->currentIndex();
    const auto profit =
        m_profit->currentIndex() == 1 ? PerformanceChart::Profit::Gross : PerformanceChart::Profit::Net;
    setWindowTitle(sentences::kPleaseWait);
    PerformanceChart chart(m_ctx.state.FiscalYear, m_ctx.state.ShopName, m_ctx.db.handle());
    try {
        chart.build(period, profit, [this](int done, int total) {
            showProgress(this, QStringLiteral("درصد پیشرفت "), done, total);
        });
    } catch (const DbError& error) {
        setWindowTitle(QString());
        reportFailure(m_ctx.messages, QStringLiteral("خطا در تهیه نمودار"), error);
        return;
    }
    report::Document document = chart.document(chart.bars(), period, m_ctx.state.Digits);
    document.printedOn = solar::text(m_ctx.clock.today());
    m_preview->show(document, 94, this);
    setWindowTitle(QString());
    // Back from the preview the period starts again at Farvardin; net or gross stays.
    FormActivate();
}
