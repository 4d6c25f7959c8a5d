#pragma once

#include "data/shopsettings.h"

struct SharedState;

// ShopName, ShopMessage and ShopAddress from the settings row (empty without a row).
void refreshShopTexts(SharedState& state, const std::optional<ShopSettings>& settings);
