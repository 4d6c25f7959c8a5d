#include "app/screens.h"

void ScreenRegistry::add(const QString& name, Opener opener)
{
    m_openers.insert(name, std::move(opener));
}

bool ScreenRegistry::contains(const QString& name) const
{
    return m_openers.contains(name);
}

bool ScreenRegistry::open(const QString& name, AppContext& ctx, QWidget* parent) const
{
    const auto it = m_openers.constFind(name);
    if (it == m_openers.cend())
        return false;
    it.value()(ctx, parent);
    return true;
}

void registerAllScreens(ScreenRegistry& screens)
{
    registerJobsScreens(screens);
    registerAccountsScreens(screens);
    registerWarehouseScreens(screens);
    registerReportsScreens(screens);
    registerAdminScreens(screens);
}
