#include "jobs/ui/formcall.h"

#include "app/appcontext.h"
#include "app/gsm.h"
#include "app/input/buttonrow.h"
#include "app/messages.h"
#include "app/rights.h"
#include "data/database.h"
#include "data/searchsql.h"
#include "data/sql.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("اطلاعات تماس");

} // namespace

QString cardDetailsText(const QString& cardNumber, const QString& cardHolder)
{
    return cardNumber + QLatin1Char('-') + cardHolder;
}

Formcall::Formcall(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Formcall"));
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout;
    // Right to left: column 0 is on the right (the customer), column 2 on the left (the account customer).
    m_customerName = field(grid, "Edit4", QStringLiteral("نام مشتری:"), 0, 0);
    m_customerPhone = field(grid, "Edit5", QStringLiteral("تلفن مشتری"), 2, 0);
    m_accountName = field(grid, "Edit1", QStringLiteral("نام تعمیرکار:"), 0, 2);
    m_accountMobile = field(grid, "Edit2", QStringLiteral("شماره موبایل تعمیرکار:"), 1, 2);
    m_accountPhone = field(grid, "Edit3", QStringLiteral("تلفن تعمیرکار:"), 2, 2);

    auto* card = new QPushButton(QStringLiteral("شماره کارت"), this);
    card->setObjectName(QStringLiteral("SpeedButton5"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton6"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonrow::saveCancel(this, card, cancel, buttonrow::Placement::Centre));
    connect(card, &QPushButton::clicked, this, &Formcall::SpeedButton5Click);
    applyRights(this, ctx.state.Rights);
}

QLineEdit* Formcall::field(QGridLayout* grid, const char* name, const QString& label, int row, int column)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    grid->addWidget(new QLabel(label, this), row, column * 2);
    grid->addWidget(edit, row, column * 2 + 1);
    return edit;
}

bool Formcall::fill(const QString& jobId)
{
    for (QLineEdit* edit : {m_customerName, m_customerPhone, m_accountName, m_accountMobile, m_accountPhone})
        edit->clear();
    const QSqlDatabase db = m_ctx.db.handle();
    QSqlQuery job =
        runSql(db, QStringLiteral("select * from TableTamirat where id = :p1"), {{"p1", idOf(jobId)}});
    if (jobId.trimmed().isEmpty() || !job.next())
        return false;
    m_customerName->setText(columnText(job, QStringLiteral("customer")));
    m_customerPhone->setText(columnText(job, QStringLiteral("phone")));
    m_accountName->setText(columnText(job, QStringLiteral("tamirkar_name")));
    // Found however the name was spelled; the exact spelling first.
    QSqlQuery account = selectBySpelling(db, QStringLiteral("TableTamirkar"), QStringLiteral("name"),
                                         m_accountName->text().trimmed());
    if (account.next()) {
        m_accountMobile->setText(columnText(account, QStringLiteral("phone1")));
        m_accountPhone->setText(columnText(account, QStringLiteral("phone2")));
    }
    return true;
}

void Formcall::SpeedButton5Click()
{
    if (m_ctx.state.CardNumber.isEmpty())
        return;
    if (!m_ctx.messages.ask(QStringLiteral("آیا میخواهید اطلاعات کارت بانکی را برای این مشتری ارسال کنید؟"),
                            Messages::Icon::Information))
        return;
    setWindowTitle(QStringLiteral("لطفا منتظر بمانید..."));
    m_ctx.gsm.open_gsm();
    const QString text = cardDetailsText(m_ctx.state.CardNumber, m_ctx.state.CardHolder);
    for (QLineEdit* number : {m_accountMobile, m_customerPhone}) {
        if (number->text().trimmed().size() == 11)
            m_ctx.gsm.send_sms_gsm(
                number->text().trimmed(), text,
                SmsSubject{m_ctx.state.SelectedId, m_ctx.state.SelectedJobCode, SmsStep::card});
    }
    setWindowTitle(kCaption);
}
