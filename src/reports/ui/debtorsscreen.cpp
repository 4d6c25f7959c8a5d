#include "reports/ui/debtorsscreen.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/ui/progresscaption.h"
#include "reports/ui/reportpreview.h"

#include <QWidget>
#include <optional>

void showDebtorsReport(AppContext& ctx, QWidget* strip, report::Preview& preview)
{
    QWidget* window = strip ? strip->window() : nullptr;
    DebtorsReport debtors(ctx.state.FiscalYear, ctx.db.handle());
    QVector<DebtorsReport::Row> rows;
    std::optional<DbError> failure;
    try {
        const DebtorsReport::KeyRange range = debtors.build(ctx.clock.today(), [window](int done, int total) {
            showProgress(window, QStringLiteral("در حال پردازش "), done, total, 25);
        });
        ctx.state.ReportFromKey = range.fromKey;
        ctx.state.ReportToKey = range.toKey;
        rows = debtors.rows();
    } catch (const DbError& error) {
        failure = error;
    }
    if (window)
        window->setWindowTitle(QStringLiteral("نرم افزار تعمیرات سال مالی ") + ctx.state.FiscalYear);
    if (failure) {
        reportFailure(ctx.messages, QStringLiteral("خطا در تهیه گزارش بدهکاران"), *failure);
        return;
    }
    report::Document document = debtors.document(rows);
    document.printedOn = solar::text(ctx.clock.today());
    document.digits = ctx.state.Digits;
    preview.show(document, 94, strip);
}
