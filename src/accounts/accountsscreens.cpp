#include "accounts/formlisttamirkaran.h"
#include "accounts/formprice.h"
#include "accounts/formresultprice.h"
#include "accounts/formtamirkaran.h"
#include "app/screens.h"

#include <memory>

void registerAccountsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormPrice"), [](AppContext& ctx, QWidget* parent) {
        FormPrice form(ctx, parent);
        form.exec();
    });
    screens.add(QStringLiteral("FormResultprice"), [](AppContext& ctx, QWidget* parent) {
        FormResultprice form(ctx, parent);
        form.exec();
    });
    screens.add(QStringLiteral("Formlist_tamirkaran"), [](AppContext& ctx, QWidget* parent) {
        Formlist_tamirkaran form(ctx, parent);
        form.exec();
    });
    // The filter dialog's radio buttons keep the user's last choice for the whole run.
    auto filterChoice = std::make_shared<int>(1);
    screens.add(QStringLiteral("FormTamirkaran"), [filterChoice](AppContext& ctx, QWidget* parent) {
        FormTamirkaran form(ctx, *filterChoice, parent);
        form.exec();
    });
}
