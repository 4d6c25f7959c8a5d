#pragma once

#include "core/refusal.h"

#include <optional>

class Messages;
class QWidget;

// Shows a refused save's message and puts the cursor in the field it is
// about, found by its control name among the form's children; a line edit's
// text is selected so the next keys replace the refused value. False when
// there is no refusal.
bool showRefusal(QWidget& form, Messages& messages, const std::optional<Refusal>& refusal);
