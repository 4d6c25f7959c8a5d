#pragma once

#include "accounts/ui/screenparts.h"

#include <QDialog>

class PersianEdit;
class RecordGrid;
struct AppContext;

// The list of account customers with their wallets: live search, add, edit,
// delete, wallet adjustment, wallet history and the balance filter.
class FormTamirkaran : public QDialog
{
    Q_OBJECT
public:
    // `filterChoice` is the radio button last checked in the filter dialog, kept for the run.
    FormTamirkaran(AppContext& ctx, int& filterChoice, QWidget* parent);

    // Reloads the list under AccountListFilter, cursor on the newest customer.
    void ViewTK();
    RecordGrid* grid() const { return m_grid; }
    PersianEdit* searchEdit() const { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void addCustomer();
    void editCustomer();
    void deleteCustomer();
    void changeWallet();
    void showHistory();
    void chooseFilter();

    AppContext& m_ctx;
    int& m_filterChoice;
    PersianEdit* m_search;
    RecordGrid* m_grid;
};
