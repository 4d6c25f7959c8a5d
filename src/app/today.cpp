#include "app/today.h"

#include "app/appcontext.h"
#include "core/clock.h"
#include "core/solardate.h"

void refreshToday(AppContext& ctx)
{
    ctx.state.TodaySolarDate = solar::text(ctx.clock.today());
}
