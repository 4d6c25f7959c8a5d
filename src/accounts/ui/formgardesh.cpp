/*
 * Shows wallet movements as a table the user can read but not edit. The constructor builds an
 * empty grid over a ValueRows model; load() then reads the journal, turns each movement into one
 * row of display values and hands the rows to the model. Nothing is read when the dialog is shown,
 * so load() has to run first and the dialog is opened only when it returned true.
 */
#include "accounts/ui/formgardesh.h"

#include "accounts/journal.h"
#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/grid/valuerows.h"
#include "app/screenfailure.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace accountsui;

namespace {

// The cells that load() appends follow this order, so a column added or moved here needs the same
// change there.
QVector<GridColumn> columns()
{
    return {{QStringLiteral("date"), QStringLiteral("تاریخ")},
            {QStringLiteral("time"), QStringLiteral("ساعت")},
            {QStringLiteral("user"), QStringLiteral("کاربر")},
            {QStringLiteral("jobCode"), QStringLiteral("کد کار")},
            {QStringLiteral("kind"), QStringLiteral("شرح")},
            {QStringLiteral("walletChange"), QStringLiteral("مبلغ")},
            {QStringLiteral("balance"), QStringLiteral("موجودی پس از آن")}};
}

} // namespace

FormGardesh::FormGardesh(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_table(new QTableView(this)), m_rows(new ValueRows(columns(), this))
{
    frame(*this, "FormGardesh", QString(), TitleButtons::CloseOnly);
    m_table->setObjectName(QStringLiteral("DBGrid1"));
    m_table->setModel(m_rows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    resize(860, 480);
}

bool FormGardesh::load(const QString& accountId, const QString& name)
{
    setWindowTitle(QStringLiteral("گردش کیف پول ") + name);
    QVector<journal::Movement> history;
    // The read fills a local list, so after a failure the model still holds its earlier rows.
    if (!guarded(m_ctx.messages, sentences::kReadFailed,
                 [&] { history = journal::walletHistory(m_ctx.db.handle(), accountId); }))
        return false;
    QVector<QVariantList> rows;
    // A movement without a balance gets an empty last cell, which keeps it apart from one whose
    // balance is 0.
    for (const journal::Movement& m : history)
        rows.append({m.date, m.time, m.user, m.jobCode, m.kindText(), money::textOrZero(m.walletChange),
                     m.balance ? money::textOrZero(*m.balance) : QString()});
    m_rows->setDigits(m_ctx.state.Digits);
    m_rows->setRows(rows);
    m_table->scrollToBottom();
    return true;
}
