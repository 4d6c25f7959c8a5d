#pragma once

#include <QString>
#include <functional>

class Messages;

// Runs a database step of a screen. A failing statement is written to the log
// and shown to the user as `message`; the result then is false. Writes run
// inside a Transaction, so a failure leaves nothing of the step behind.
bool guarded(Messages& messages, const QString& message, const std::function<void()>& step);
