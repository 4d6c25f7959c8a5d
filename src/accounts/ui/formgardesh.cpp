#include "accounts/ui/formgardesh.h"

#include "accounts/journal.h"
#include "accounts/ui/screenparts.h"
#include "app/appcontext.h"
#include "app/screenfailure.h"
#include "core/digits.h"
#include "core/money.h"
#include "core/sentences.h"
#include "data/database.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace accountsui;

namespace {

const QStringList kHeadings = {
    QStringLiteral("تاریخ"),          QStringLiteral("ساعت"), QStringLiteral("کاربر"),
    QStringLiteral("کد کار"),         QStringLiteral("شرح"),  QStringLiteral("مبلغ"),
    QStringLiteral("موجودی پس از آن")};

QTableWidgetItem* cell(const QString& text, DigitSystem digits)
{
    auto* item = new QTableWidgetItem(shownDigits(text, digits));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

FormGardesh::FormGardesh(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_table(new QTableWidget(this))
{
    frame(*this, "FormGardesh", QString(), TitleButtons::CloseOnly);
    m_table->setObjectName(QStringLiteral("DBGrid1"));
    m_table->setColumnCount(int(kHeadings.size()));
    m_table->setHorizontalHeaderLabels(kHeadings);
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
    if (!guarded(m_ctx.messages, sentences::kReadFailed,
                 [&] { history = journal::walletHistory(m_ctx.db.handle(), accountId); }))
        return false;
    m_table->setRowCount(int(history.size()));
    for (int row = 0; row < history.size(); ++row) {
        const journal::Movement& m = history.at(row);
        const QStringList cells = {m.date,
                                   m.time,
                                   m.user,
                                   m.jobCode,
                                   m.kindText(),
                                   money::textOrZero(m.walletChange),
                                   m.balance ? money::textOrZero(*m.balance) : QString()};
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, cell(cells.at(column), m_ctx.state.Digits));
    }
    m_table->scrollToBottom();
    return true;
}
