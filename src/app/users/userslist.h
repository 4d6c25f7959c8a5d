#pragma once

#include "users/usersservice.h"

#include <QDialog>

struct AppContext;
class QLineEdit;
class QTableView;
class QToolButton;
class ValueRows;

// The user list: an admin sees, searches, adds, edits and deletes users; a
// "user" sees only their own row.
class UsersList : public QDialog
{
    Q_OBJECT
public:
    explicit UsersList(AppContext& ctx, QWidget* parent = nullptr);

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
    void openDialog(UsersService::EditMode mode, qint64 id);

    AppContext& m_ctx;
    QVector<UserListRow> m_rows;
    QLineEdit* m_search;
    QToolButton* m_add;
    QTableView* m_grid;
    ValueRows* m_model;
};
