#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;
struct AppContext;

// Screens of one subsystem that another opens, found by instance name
// ("FormTamirat", "FormPrice"), so that the menu strips and the subsystems
// need not know each other's classes. Each opener shows its screen modally.
class ScreenRegistry
{
public:
    using Opener = std::function<void(AppContext& ctx, QWidget* parent)>;

    void add(const QString& name, Opener opener);
    bool contains(const QString& name) const;
    // False when no subsystem offers a screen of that name.
    bool open(const QString& name, AppContext& ctx, QWidget* parent) const;

private:
    QHash<QString, Opener> m_openers;
};

// The opener of a screen that needs nothing but the context: builds it and
// shows it modally, e.g. screens.add("FormSettings", showModally<FormSettings>).
template <class Screen> void showModally(AppContext& ctx, QWidget* parent)
{
    Screen screen(ctx, parent);
    screen.exec();
}

// Each subsystem adds its screens here; the program calls all of them at start.
void registerJobsScreens(ScreenRegistry& screens);
void registerAccountsScreens(ScreenRegistry& screens);
void registerWarehouseScreens(ScreenRegistry& screens);
void registerReportsScreens(ScreenRegistry& screens);
void registerAdminScreens(ScreenRegistry& screens);
void registerAllScreens(ScreenRegistry& screens);
