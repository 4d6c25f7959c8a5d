#include "jobs/receipt/receiptscreens.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/screens.h"
#include "data/sql.h"
#include "jobs/receipt/devicelabel.h"
#include "jobs/receipt/formcall.h"
#include "jobs/receipt/receipt.h"
#include "reports/engine/reportpreview.h"

void registerReceiptScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("Receipt"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showReceipt(ctx, parent, preview);
    });
    screens.add(QStringLiteral("IntakeTicket"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showIntakeTicket(ctx, parent, preview);
    });
    screens.add(QStringLiteral("DeviceLabels"), [](AppContext& ctx, QWidget* parent) {
        report::PrintPreview preview(ctx.messages);
        receipt::showDeviceLabels(ctx, parent, preview);
    });
    screens.add(QStringLiteral("Formcall"), [](AppContext& ctx, QWidget* parent) {
        Formcall dialog(ctx, parent);
        try {
            if (!dialog.fill(ctx.state.SelectedId))
                return;
        } catch (const DbError&) {
            ctx.messages.show(QStringLiteral("خطا در خواندن اطلاعات تماس"), Messages::Icon::Error);
            return;
        }
        dialog.exec();
    });
}
