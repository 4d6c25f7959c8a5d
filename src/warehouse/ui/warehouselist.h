#pragma once

#include "data/recordrows.h"

struct AppContext;

// What the two warehouse lists do alike around their grid: keep the cursor
// through a dialog or a deletion, ask before a deletion, and tell the user
// when the database fails them.
class WarehouseList
{
public:
    // `columns`: what the grid shows of each row, in order.
    WarehouseList(AppContext& ctx, QVector<GridColumn> columns) : m_ctx(ctx), m_rows(std::move(columns)) {}
    virtual ~WarehouseList() = default;

    RecordRows& rows() { return m_rows; }

    // The whole list again, the cursor on the newest row.
    virtual void reload() = 0;
    // Deletes the current row after the user agreed: nothing on an empty list or a No.
    void deleteSelected();
    // After a dialog: back to `SavedRecNo`, else the row above it, else where it is.
    void restoreCursor();

protected:
    // Shows `sql`; false when the database failed (the user has been told).
    bool show(const QString& sql, const QVariantMap& params = {});
    // Deletes row `id`, or gives the Persian reason it may not go.
    virtual QString removeRow(const QString& id) = 0;
    // Whether the cursor moves up also when the deletion was refused.
    virtual bool cursorMovesAfterRefusal() const = 0;

    AppContext& m_ctx;
    RecordRows m_rows;

private:
    bool removeCurrent();
};
