/*
 * Loads query results into the rows behind the grid and deletes the current row after a question.
 * A deletion saves the cursor's place, lets the subclass remove the row, reloads and then moves
 * the cursor. Database errors become messages here, so callers see just a bool.
 */
#include "warehouse/ui/warehouselist.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/sentences.h"
#include "data/database.h"
#include "data/sql.h"

bool WarehouseList::show(const QString& sql, const QVariantMap& params)
{
    m_rows.setDigits(m_ctx.state.Digits);
    return guarded(m_ctx.messages, sentences::kReadFailed, [&] {
        QSqlQuery rows = runSql(m_ctx.db.handle(), sql, params);
        m_rows.load(rows);
    });
}

void WarehouseList::deleteSelected()
{
    if (m_rows.isEmpty() || !confirmDelete(m_ctx.messages, m_rows.text(QStringLiteral("name"))))
        return;
    // Saved first, because the reload after a deletion moves the cursor to the newest row.
    m_ctx.state.SavedRecNo = m_rows.recNo();
    if (!removeCurrent() && !cursorMovesAfterRefusal())
        return;
    // Each move is ignored when impossible: the cursor ends one row above the
    // saved place where there is such a row, otherwise on the saved place.
    m_rows.moveTo(m_ctx.state.SavedRecNo);
    // Deleting place 3 of five rows: four remain, the cursor goes to 3 and then to 2.
    m_rows.moveTo(m_ctx.state.SavedRecNo - 1);
}

bool WarehouseList::removeCurrent()
{
    try {
        const QString refusal = removeRow(m_rows.text(QStringLiteral("id")));
        if (!refusal.isEmpty()) {
            m_ctx.messages.show(refusal, Messages::Icon::Warning);
            return false;
        }
    } catch (const DbError& error) {
        reportFailure(m_ctx.messages, sentences::kDeleteFailed, error);
        // Counts as a refusal for the cursor too.
        return false;
    }
    reload();
    return true;
}

void WarehouseList::restoreCursor()
{
    m_rows.restore(m_ctx.state.SavedRecNo);
}
