#pragma once

#include <memory>

struct AppContext;
class Session;
class QWidget;

// The menu strips shown after a login: the main strip and the sub-strips it
// switches to. The login window shows it after each successful login and
// hides it when the user logs in again.
class MainMenu
{
public:
    MainMenu(AppContext& ctx, Session& session);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    void show();
    void hide();
    // The strip window currently shown, for screens that need a parent.
    QWidget* window() const;

private:
    struct Strips;
    std::unique_ptr<Strips> m_strips;
};
