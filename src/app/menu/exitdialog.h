#pragma once

#include <QDialog>

struct AppContext;
class Session;

// Leaves the program: a user who may back up or restore is shown the backup
// screen first.
void leaveProgram(AppContext& ctx, Session& session, QWidget* parent);

// The exit dialog: leave the program (offering the backup screen first to a
// user who may back up or restore), or close the databases and log in again.
class ExitDialog : public QDialog
{
    Q_OBJECT
public:
    ExitDialog(AppContext& ctx, Session& session, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void leave();
    void logInAgain();

    AppContext& m_ctx;
    Session& m_session;
};
