#pragma once

#include <QDialog>

class PersianEdit;
class RecordGrid;
struct AppContext;

// The account customer picker of the job register: the chosen name goes to
// PickedAccountName (empty when closed without a choice) and the register
// narrows itself to that customer's jobs.
class Formlist_tamirkaran : public QDialog
{
    Q_OBJECT
public:
    Formlist_tamirkaran(AppContext& ctx, QWidget* parent);

    void ViewTK();
    void take();
    RecordGrid* grid() const { return m_grid; }
    PersianEdit* searchEdit() const { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();

    AppContext& m_ctx;
    PersianEdit* m_search;
    RecordGrid* m_grid;
};
