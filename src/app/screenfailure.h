#pragma once

#include <QString>
#include <exception>
#include <functional>

class Messages;

// The one way a screen's step fails on the database: the cause goes to the
// program's log, the user sees `sentence` (one of sentences::) in an error box.
// Writes run inside a Transaction, so a failure leaves nothing of the step behind.

// Runs `step`; false when a statement of it failed.
bool guarded(Messages& messages, const QString& sentence, const std::function<void()>& step);
// For a failure already caught, where the screen has more to undo than a step.
void reportFailure(Messages& messages, const QString& sentence, const std::exception& cause);
