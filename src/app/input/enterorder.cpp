#include "app/input/enterorder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

EnterOrder::EnterOrder(QVector<QWidget*> fields, QAbstractButton* save, QObject* parent)
    : QObject(parent), m_fields(std::move(fields)), m_save(save)
{
    for (QWidget* field : m_fields) {
        field->installEventFilter(this);
        // An editable combo box handles Enter in its line edit, not in itself.
        if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

void EnterOrder::setAction(QWidget* field, std::function<bool()> action)
{
    m_actions.insert(field, std::move(action));
}

void EnterOrder::setTarget(QWidget* field, QWidget* target)
{
    m_targets.insert(field, target);
}

bool EnterOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (auto* combo = qobject_cast<QComboBox*>(widget ? widget->parentWidget() : nullptr);
        combo && combo->lineEdit() == widget)
        widget = combo;
    const int index = int(m_fields.indexOf(widget));
    // Enter in a multi-line description starts a new line; the order only leads into it.
    if (index < 0 || qobject_cast<QPlainTextEdit*>(widget))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    if (const auto action = m_actions.value(widget); action && !action())
        return true;
    if (QWidget* target = m_targets.value(widget); target && target->isEnabled()) {
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    advanceFrom(index);
    return true;
}

void EnterOrder::advanceFrom(int index)
{
    for (int next = index + 1; next < m_fields.size(); ++next) {
        QWidget* field = m_fields.at(next);
        if (field->isEnabled() && field->isVisibleTo(field->window())) {
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (m_save && m_save->isEnabled())
        m_save->click();
}
