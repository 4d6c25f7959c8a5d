#pragma once

#include <QDialog>

class QTableView;
class ValueRows;
struct AppContext;

// The wallet history of one account customer, from the money journal: every
// movement of the wallet with its date, user, job and the balance after it.
class FormGardesh : public QDialog
{
    Q_OBJECT
public:
    FormGardesh(AppContext& ctx, QWidget* parent);

    // Reads the history of the customer `accountId` named `name`; false when the read failed.
    bool load(const QString& accountId, const QString& name);
    QTableView* table() const { return m_table; }

private:
    AppContext& m_ctx;
    QTableView* m_table;
    ValueRows* m_rows;
};
