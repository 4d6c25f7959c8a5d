#include "sms/ui/formsmslog.h"

#include "app/appcontext.h"
#include "app/grid/rowpicker.h"
#include "app/grid/valuerows.h"
#include "app/input/fields.h"
#include "app/input/narrowcolumns.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "data/database.h"
#include "data/sql.h"
#include "sms/smstexts.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The state filter's choices, in the order of the drop-down; the first is every state.
const QList<std::optional<SmsState>> stateChoices = {std::nullopt, SmsState::Waiting, SmsState::Sent,
                                                     SmsState::Delivered, SmsState::Failed};

int dateKeyOf(const SolarDatePicker* picker)
{
    return picker->hasValidDate() ? picker->text().remove(QLatin1Char('/')).toInt() : 0;
}

// A modem's answer ("+CMS ERROR: 500") is Latin; isolated, it keeps its own
// order inside the right-to-left row.
QString isolated(const QVariant& stored)
{
    const QString text = stored.toString();
    const bool latin = !text.isEmpty() && text.front().script() != QChar::Script_Arabic;
    return latin ? QChar(0x2066) + text + QChar(0x2069) : text;
}

// A text on one line; the whole of it is in the cell's tooltip.
QString oneLine(const QVariant& stored)
{
    return stored.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
}

GridColumn column(const char* field, const QString& caption, GridDisplay display = &gridText)
{
    return {QLatin1String(field), caption, Qt::AlignLeading | Qt::AlignVCenter, display};
}

void setUpGrid(QTableView* grid, ValueRows* rows)
{
    grid->setModel(rows);
    pickRowsOneAtATime(*grid);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    letColumnsNarrow(*grid);
}

const int textColumn = 6;
const int textColumnWidth = 260;

QVector<GridColumn> sentColumns()
{
    QVector<GridColumn> columns = {column("state", QStringLiteral("وضعیت")),
                                   column("date", QStringLiteral("تاریخ")),
                                   column("time", QStringLiteral("ساعت")),
                                   column("phone", QStringLiteral("شماره")),
                                   column("jobCode", QStringLiteral("کد کار")),
                                   column("step", QStringLiteral("موضوع")),
                                   column("body", QStringLiteral("متن"), &oneLine),
                                   column("tries", QStringLiteral("دفعات ارسال")),
                                   column("answer", QStringLiteral("آخرین پاسخ"), &isolated),
                                   column("user", QStringLiteral("کاربر"))};
    columns[textColumn].storedAsTip = true;
    return columns;
}

QVector<GridColumn> receivedColumns()
{
    return {
        column("state", QStringLiteral("نتیجه")),    column("date", QStringLiteral("تاریخ")),
        column("time", QStringLiteral("ساعت")),      column("sender", QStringLiteral("فرستنده"), &isolated),
        column("jobCode", QStringLiteral("کد کار")), column("body", QStringLiteral("متن"))};
}

QString readError()
{
    return QStringLiteral("خواندن گزارش پیامک ها با خطا روبرو شد");
}

} // namespace

FormSmsLog::FormSmsLog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_state(new PickList(this)), m_from(new SolarDatePicker(this)),
      m_to(new SolarDatePicker(this)), m_pages(new QTabWidget(this)), m_grid(new QTableView(this)),
      m_inbox(new QTableView(this)), m_sent(new ValueRows(sentColumns(), this)),
      m_received(new ValueRows(receivedColumns(), this))
{
    setObjectName(QStringLiteral("FormSmsLog"));
    setWindowTitle(QStringLiteral("گزارش پیامک ها"));
    setLayoutDirection(Qt::RightToLeft);
    resize(1000, 560);
    m_state->setObjectName(QStringLiteral("ComboBox1"));
    m_from->setObjectName(QStringLiteral("SolarDatePicker1"));
    m_to->setObjectName(QStringLiteral("SolarDatePicker2"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_inbox->setObjectName(QStringLiteral("DBGrid2"));
    m_state->addItem(QStringLiteral("همه"));
    for (qsizetype i = 1; i < stateChoices.size(); ++i)
        m_state->addItem(smstexts::state(*stateChoices[i]));
    // The log opens on every date; the shop narrows it when it needs to.
    m_from->clear();
    m_to->clear();

    setUpGrid(m_grid, m_sent);
    setUpGrid(m_inbox, m_received);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(m_grid, QStringLiteral("ارسالی"));
    m_pages->addTab(m_inbox, QStringLiteral("دریافتی"));

    auto* show = new QPushButton(QStringLiteral("نمایش"), this);
    show->setObjectName(QStringLiteral("SpeedButton1"));
    auto* resend = new QPushButton(QStringLiteral("ارسال دوباره"), this);
    resend->setObjectName(QStringLiteral("SpeedButton2"));
    auto* remove = new QPushButton(QStringLiteral("حذف"), this);
    remove->setObjectName(QStringLiteral("SpeedButton3"));
    auto* close = new QPushButton(QStringLiteral("بستن"), this);
    close->setObjectName(QStringLiteral("SpeedButton4"));
    for (QPushButton* button : {show, resend, remove, close})
        button->setAutoDefault(false);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("وضعیت:"), this));
    filters->addWidget(m_state);
    filters->addWidget(new QLabel(QStringLiteral("از تاریخ:"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("تا تاریخ:"), this));
    filters->addWidget(m_to);
    filters->addWidget(show);
    filters->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resend);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(show, &QPushButton::clicked, this, &FormSmsLog::ViewSms);
    connect(resend, &QPushButton::clicked, this, &FormSmsLog::resendCurrent);
    connect(remove, &QPushButton::clicked, this, &FormSmsLog::deleteCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_state, &QComboBox::currentIndexChanged, this, &FormSmsLog::ViewSms);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (m_pages->widget(page) == m_inbox)
            ViewInbox();
    });
    ViewSms();
}

SmsFilter FormSmsLog::filter() const
{
    SmsFilter f;
    f.state = stateChoices.value(m_state->currentIndex());
    f.fromKey = dateKeyOf(m_from);
    f.toKey = dateKeyOf(m_to);
    return f;
}

void FormSmsLog::ViewSms()
{
    QList<SmsRecord> records;
    try {
        records = Outbox(m_ctx.db.handle()).list(filter());
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, readError(), error);
    }
    m_records = records;
    QVector<QVariantList> rows;
    for (const SmsRecord& r : records)
        rows.append({smstexts::state(r.state), r.solarDate, r.time, r.phone, r.jobCode,
                     smstexts::step(r.step), r.body, QString::number(r.tries), r.answer, r.user});
    // After a resend or a deletion the cursor stays on its row where the list still has it.
    const int current = m_grid->currentIndex().row();
    m_sent->setDigits(m_ctx.state.Digits);
    m_sent->setRows(rows);
    if (current >= 0 && current < m_sent->rowCount())
        m_grid->setCurrentIndex(m_sent->index(current, 0));
    m_grid->resizeColumnsToContents();
    // The text can be long; the whole of it is in the cell's tooltip.
    m_grid->setColumnWidth(textColumn, std::min(m_grid->columnWidth(textColumn), textColumnWidth));
}

// Texts customers sent; showing them counts as the staff having read those kept for them.
void FormSmsLog::ViewInbox()
{
    QList<ReceivedText> texts;
    try {
        Inbox inbox(m_ctx.db.handle());
        texts = inbox.list();
        inbox.markKeptSeen();
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, readError(), error);
    }
    QVector<QVariantList> rows;
    QVector<bool> unread;
    for (const ReceivedText& t : texts) {
        rows.append({smstexts::inboxState(t.state), t.solarDate, t.time, t.sender, t.jobCode, t.body});
        unread.append(t.state == InboxState::Kept && !t.seen);
    }
    m_received->setDigits(m_ctx.state.Digits);
    m_received->setRows(rows, unread);
    m_inbox->resizeColumnsToContents();
}

std::optional<qint64> FormSmsLog::currentId() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || current.row() >= m_records.size())
        return std::nullopt;
    return m_records.at(current.row()).id;
}

void FormSmsLog::resendCurrent()
{
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    try {
        Outbox(m_ctx.db.handle()).resend(*id);
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, QStringLiteral("ارسال دوباره پیامک ثبت نشد"), error);
    }
    ViewSms();
}

void FormSmsLog::deleteCurrent()
{
    const std::optional<qint64> id = currentId();
    if (!id || !confirmDelete(m_ctx.messages,
                              QStringLiteral("پیامک به ") + m_records.at(m_grid->currentIndex().row()).phone))
        return;
    try {
        Outbox(m_ctx.db.handle()).remove(*id);
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, QStringLiteral("حذف پیامک با خطا روبرو شد"), error);
    }
    ViewSms();
}
