#pragma once

#include "users/usersservice.h"

#include <QDialog>
#include <functional>

struct AppContext;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

// The user list: an admin sees, searches, adds, edits and deletes users; a
// "user" sees only their own row.
class UsersList : public QDialog
{
    Q_OBJECT
public:
    explicit UsersList(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the user dialog modally for a new user or the row `id`; replaceable for tests.
    std::function<void(UsersService::EditMode mode, qint64 id)> openDialog;

    void viewList();
    void addUser();
    void editUser();
    void deleteUser();
    int currentRow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void fillGrid(const QVector<UserListRow>& rows);
    void moveTo(int row);

    AppContext& m_ctx;
    QVector<UserListRow> m_rows;
    QLineEdit* m_search;
    QToolButton* m_add;
    QTableView* m_grid;
    QStandardItemModel* m_model;
};
