#include "app/screens.h"
#include "warehouse/formanbar.h"
#include "warehouse/formgroupanbar.h"

namespace {

template <class Screen> void showModally(AppContext& ctx, QWidget* parent)
{
    Screen screen(ctx, parent);
    screen.exec();
}

} // namespace

void registerWarehouseScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("Formgroupanbar"), showModally<Formgroupanbar>);
    screens.add(QStringLiteral("Formanbar"), showModally<Formanbar>);
}
