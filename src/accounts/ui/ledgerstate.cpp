/*
 * Carries payment figures between the shared state and the ledger: booking() gathers them from the
 * state, and the reload functions write newly read ones back.
 */
#include "accounts/ui/ledgerstate.h"

#include "app/sharedstate.h"

namespace ledgerstate {

payments::Booking booking(const SharedState& state, const QString& amountText, const QString& dateText)
{
    // The open amount is price less paid sum: 500000 - 200000 gives 300000. It is as recent as the
    // last reload.
    return {state.SelectedId,
            state.SelectedAccountId,
            payments::Kind(state.PaymentKind),
            amountText,
            dateText,
            state.JobPrice - state.JobPaidSum,
            state.AccountWallet};
}

void reloadPaidSum(SharedState& state, const payments::Ledger& ledger)
{
    state.JobPaidSum = ledger.paidSum(state.SelectedId);
}

void reloadWallet(SharedState& state, const payments::Ledger& ledger)
{
    const payments::WalletBalance wallet = ledger.wallet(state.SelectedAccountId);
    state.AccountWallet = wallet.amount;
    state.AccountWalletText = wallet.text;
}

} // namespace ledgerstate
