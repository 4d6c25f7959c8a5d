#pragma once

#include <QDialog>

class QLabel;
class QHBoxLayout;
class QLineEdit;
class QTableView;
class QToolButton;
class WarehouseList;
struct AppContext;

// The frame both warehouse lists share: the search box, the add, edit and
// delete buttons and the read-only grid whose cursor the list logic moves.
class WarehouseListScreen : public QDialog
{
    Q_OBJECT
protected:
    WarehouseListScreen(AppContext& ctx, const QString& objectName, const QString& title, QWidget* parent);

    // Binds the grid to `list` and wires search and delete; called once by the
    // screen after its list exists. `widths` are its columns' widths, in order.
    void attach(WarehouseList& list, const QVector<int>& widths);
    QToolButton* addToolButton(const QString& objectName, const QString& icon, const QString& hint);
    // The buttons' work, in the screen's own terms.
    virtual void addRow() = 0;
    virtual void editRow() = 0;
    virtual void search(const QString& typed) = 0;

    void showEvent(QShowEvent* event) override;

    AppContext& m_ctx;
    QTableView* m_grid;

private:
    QLineEdit* m_search;
    QHBoxLayout* m_buttons;
    WarehouseList* m_list = nullptr;
};
