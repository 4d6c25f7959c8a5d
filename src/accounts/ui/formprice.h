#pragma once

#include "accounts/ui/screenparts.h"

#include <QDialog>

class QLabel;
class QToolButton;
class RecordGrid;
struct AppContext;

// The payments window of the selected job: its payment rows, entry of a
// payment, a discount or a wallet payment, and deletion of a row. The title
// shows the wallet of the job's account customer.
class FormPrice : public QDialog
{
    Q_OBJECT
public:
    FormPrice(AppContext& ctx, QWidget* parent);

    // Reloads the rows and JobPaidSum.
    void ViewP();
    RecordGrid* grid() const { return m_grid; }
    QLabel* balance() const { return m_balance; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate();
    void hearOtherCounters();
    void enter(int kind, int editMode);
    void reloadAccount();
    void deletePayment();

    AppContext& m_ctx;
    RecordGrid* m_grid;
    QToolButton* m_discount;
    QToolButton* m_delete;
    QLabel* m_balance;
    QMetaObject::Connection m_otherCounters;
};
