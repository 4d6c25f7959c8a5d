#include "reports/ui/debtorsscreen.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "core/clock.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/ui/progresscaption.h"
#include "reports/ui/reportpreview.h"

#include <QWidget>

void showDebtorsReport(AppContext& ctx, QWidget* strip, report::Preview& preview)
{
    QWidget* window = strip ? strip->window() : nullptr;
    DebtorsReport debtors(ctx.state.FiscalYear, ctx.db.handle());
    QVector<DebtorsReport::Row> rows;
    bool failed = false;
    try {
        const DebtorsReport::KeyRange range = debtors.build(ctx.clock.today(), [window](int done, int total) {
            showProgress(window, QStringLiteral("در حال پردازش "), done, total, 25);
        });
        ctx.state.ReportFromKey = range.fromKey;
        ctx.state.ReportToKey = range.toKey;
        rows = debtors.rows();
    } catch (const DbError&) {
        failed = true;
    }
    if (window)
        window->setWindowTitle(QStringLiteral("نرم افزار تعمیرات سال مالی ") + ctx.state.FiscalYear);
    if (failed) {
        ctx.messages.show(QStringLiteral("خطا در تهیه گزارش بدهکاران"), Messages::Icon::Error);
        return;
    }
    preview.show(debtors.document(rows), 94, strip);
}
