/*
 * Runs the debtors report: fills the scratch table, reads the rows back and opens the preview.
 * Progress goes to the strip's window while the table is built, and a database failure ends in an
 * error message instead of a preview.
 */
#include "reports/debtors/debtorsscreen.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "core/clock.h"
#include "core/solardate.h"
#include "data/database.h"
#include "data/sql.h"
#include "reports/debtors/debtorsreport.h"
#include "reports/engine/reportpreview.h"
#include "reports/progresscaption.h"

#include <QWidget>

void showDebtorsReport(AppContext& ctx, QWidget* strip, report::Preview& preview)
{
    QWidget* window = strip ? strip->window() : nullptr;
    DebtorsReport debtors(ctx.state, ctx.db.handle());
    QVector<DebtorsReport::Row> rows;
    bool failed = false;
    try {
        debtors.build(ctx.clock.today(), [window](int done, int total) {
            showProgress(window, QStringLiteral("در حال پردازش "), done, total, 25);
        });
        rows = debtors.rows();
    } catch (const DbError&) {
        failed = true;
    }
    // Reached after success and failure alike, which is why the catch only sets a flag: the title
    // is set before a message box or preview opens.
    if (window)
        window->setWindowTitle(QStringLiteral("نرم افزار تعمیرات سال مالی ") + ctx.state.FiscalYear);
    if (failed) {
        ctx.messages.show(QStringLiteral("خطا در تهیه گزارش بدهکاران"), Messages::Icon::Error);
        return;
    }
    report::Document document = debtors.document(rows);
    document.printedOn = solar::text(ctx.clock.today());
    preview.show(document, 94, strip);
}
