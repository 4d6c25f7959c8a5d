#pragma once

#include "admin/settings/shopsettings.h"

struct SharedState;

// ShopName, ShopMessage and ShopAddress from the settings row (empty without a row).
void refreshShopTexts(SharedState& state, const std::optional<ShopSettings>& settings);
