#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class QAbstractButton;
class QWidget;

// A dialog's Enter order, declared once: Enter in a field moves to the next
// enabled field of the order, and from the last one presses the save button.
// A field may act on Enter first (a lookup); returning false keeps the focus there.
// A multi-line description may close the order: Enter inside it starts a new line.
class EnterOrder : public QObject
{
    Q_OBJECT
public:
    EnterOrder(QVector<QWidget*> fields, QAbstractButton* save, QObject* parent);

    void setAction(QWidget* field, std::function<bool()> action);
    // Enter in `field` moves to `target` instead of the next field of the order.
    void setTarget(QWidget* field, QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void advanceFrom(int index);

    QVector<QWidget*> m_fields;
    QPointer<QAbstractButton> m_save;
    QHash<QWidget*, std::function<bool()>> m_actions;
    QHash<QWidget*, QWidget*> m_targets;
};
