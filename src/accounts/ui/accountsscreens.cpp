/*
 * Registers the accounts screens under their names, each with a function that opens it modally.
 */
#include "accounts/ui/formlisttamirkaran.h"
#include "accounts/ui/formprice.h"
#include "accounts/ui/formresultprice.h"
#include "accounts/ui/formtamirkaran.h"
#include "app/screens.h"

#include <memory>

void registerAccountsScreens(ScreenRegistry& screens)
{
    screens.add(QStringLiteral("FormPrice"), showModally<FormPrice>);
    screens.add(QStringLiteral("FormResultprice"), showModally<FormResultprice>);
    screens.add(QStringLiteral("Formlist_tamirkaran"), showModally<Formlist_tamirkaran>);
    // The filter dialog's radio buttons keep the user's last choice for the whole run.
    auto filterChoice = std::make_shared<int>(1);
    // The lambda holds the shared pointer by value, so the choice outlives this function and one
    // integer serves every opening of the form.
    screens.add(QStringLiteral("FormTamirkaran"), [filterChoice](AppContext& ctx, QWidget* parent) {
        FormTamirkaran form(ctx, *filterChoice, parent);
        form.exec();
    });
}
