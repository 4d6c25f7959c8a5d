#include "app/appcontext.h"
#include "app/messages.h"
#include "app/screenfailure.h"
#include "app/screens.h"
#include "core/sentences.h"
#include "data/sql.h"
#include "reports/ui/debtorsscreen.h"
#include "reports/ui/formnemodar.h"
#include "reports/ui/formreporttamirat.h"
#include "reports/ui/formsandogh.h"
#include "reports/ui/reportpreview.h"

#include <memory>

void registerReportsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormReportTamirat"), [](AppContext& ctx, QWidget* parent) {
        FormReportTamirat dialog(ctx, parent);
        try {
            dialog.prepare();
        } catch (const DbError& error) {
            reportFailure(ctx.messages, sentences::kReportReadFailed, error);
            return;
        }
        dialog.exec();
    });
    screens.add(QStringLiteral("DebtorsReport"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        showDebtorsReport(ctx, parent, preview);
    });
    screens.add(QStringLiteral("FormSandogh"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        FormSandogh dialog(ctx, preview, parent);
        dialog.prepare();
        dialog.exec();
    });
    // Net or gross is remembered for the whole run; the period starts again at each showing.
    auto profitChoice = std::make_shared<int>(0);
    screens.add(QStringLiteral("FormNemodar"), [profitChoice](AppContext& ctx, QWidget* parent) {
        FormNemodar dialog(ctx, *profitChoice, parent);
        dialog.exec();
    });
}
