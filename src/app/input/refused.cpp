#include "app/input/refused.h"

#include "app/input/fields.h"
#include "app/messages.h"

#include <QLineEdit>
#include <QWidget>

bool showRefusal(QWidget& form, Messages& messages, const std::optional<Refusal>& refusal)
{
    if (!refusal)
        return false;
    messages.show(refusal->message, Messages::Icon::None);
    if (auto* field = form.findChild<QWidget*>(refusal->field)) {
        form.activateWindow();
        if (auto* line = qobject_cast<QLineEdit*>(field))
            retype(line);
        else
            field->setFocus(Qt::OtherFocusReason);
    }
    return true;
}
