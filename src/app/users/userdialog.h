#pragma once

#include "users/usersservice.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class QLineEdit;
class PickList;
class QToolButton;

// The user dialog: a new user, or the rights, description and password of an
// existing one. A "user" may change only their own password here.
class UserDialog : public QDialog
{
    Q_OBJECT
public:
    UserDialog(AppContext& ctx, UsersService::EditMode mode, qint64 editedId, QWidget* parent = nullptr);

    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFields();
    void fill();
    UserRecord record() const;

    AppContext& m_ctx;
    UsersService::EditMode m_mode;
    qint64 m_editedId;
    QLineEdit* m_name;
    QLineEdit* m_password;
    PickList* m_type;
    QLineEdit* m_descr;
    QVector<QCheckBox*> m_rights;
    QToolButton* m_save;
};
