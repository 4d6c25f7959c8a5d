#pragma once

#include "sms/inbox.h"
#include "sms/outbox.h"

#include <QString>

// How the outbox's states and steps read on the screens.
namespace smstexts {

QString state(SmsState state);
QString step(const QString& stepKey);
// What became of a text a customer sent.
QString inboxState(InboxState state);

} // namespace smstexts
