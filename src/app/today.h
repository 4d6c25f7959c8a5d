#pragma once

struct AppContext;

// Sets TodaySolarDate from the clock, so a dialog opened after midnight proposes the new day.
void refreshToday(AppContext& ctx);
