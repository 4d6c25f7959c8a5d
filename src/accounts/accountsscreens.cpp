/*
 * Registers the accounts dialogs under their names, so that the registry can open them modally.
 */
#include "accounts/formlisttamirkaran.h"
#include "accounts/formprice.h"
#include "accounts/formresultprice.h"
#include "accounts/formtamirkaran.h"
#include "app/screens.h"

#include <memory>

void registerAccountsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormPrice"), showModally<FormPrice>);
    screens.add(QStringLiteral("FormResultprice"), showModally<FormResultprice>);
    screens.add(QStringLiteral("Formlist_tamirkaran"), showModally<Formlist_tamirkaran>);
    // The filter dialog's radio buttons keep the user's last choice for the whole run.
    auto filterChoice = std::make_shared<int>(1);
    // The callback holds its own share of the filter choice, so the number outlives this function
    // and each opening is given the same one.
    screens.add(QStringLiteral("FormTamirkaran"), [filterChoice](AppContext& ctx, QWidget* parent) {
        FormTamirkaran form(ctx, *filterChoice, parent);
        form.exec();
    });
}
