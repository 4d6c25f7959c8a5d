#include "app/shoptexts.h"

#include "app/sharedstate.h"

void refreshShopTexts(SharedState& state, const std::optional<ShopSettings>& settings)
{
    const ShopSettings row = settings.value_or(ShopSettings());
    state.ShopName = row.company.trimmed();
    state.ShopMessage = row.msg.trimmed();
    state.ShopAddress = row.address.trimmed();
}
