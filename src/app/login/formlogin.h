#pragma once

#include "app/login/loginservice.h"
#include "app/session.h"

#include <QWidget>
#include <functional>
#include <memory>

struct AppContext;
class LatinEdit;
class MainMenu;
class QPushButton;
class QSpinBox;

// The login window, the program's main window for the whole run: hidden
// after a login, shown again for a new login; closing it ends the program.
class FormLogin final : public QWidget, public Session
{
    Q_OBJECT
public:
    FormLogin(AppContext& ctx, const QString& dataRoot, QWidget* parent = nullptr);
    ~FormLogin() override;

    void logInAgain() override;
    void quit() override;

    // How the program ends (QCoreApplication::exit unless a test records it).
    void setEndProgram(std::function<void(int exitCode)> endProgram);
    MainMenu& mainMenu() { return *m_menu; }

public Q_SLOTS:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();

    AppContext& m_ctx;
    LoginService m_service;
    QSpinBox* SpinEdit1 = nullptr;
    LatinEdit* Edit1 = nullptr;
    LatinEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    std::unique_ptr<MainMenu> m_menu;
    std::function<void(int)> m_endProgram;
    int m_exitCode = 0;
};
