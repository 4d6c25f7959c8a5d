#pragma once

#include "accounts/payments.h"

struct SharedState;

// The payments window's side of the ledger: what it reads from the shared
// state to book a payment, and what it keeps there of the job and its wallet.
namespace ledgerstate {

// The payment of kind PaymentKind on SelectedId that the entry dialog holds,
// with the job's price, paid sum and wallet as the window read them.
payments::Booking booking(const SharedState& state, const QString& amountText, const QString& dateText);

// JobPaidSum from the rows of SelectedId.
void reloadPaidSum(SharedState& state, const payments::Ledger& ledger);
// AccountWallet and AccountWalletText from the job's account customer
// (SelectedAccountId); 0 and empty when the job has none.
void reloadWallet(SharedState& state, const payments::Ledger& ledger);

} // namespace ledgerstate
