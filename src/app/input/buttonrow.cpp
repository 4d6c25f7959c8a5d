#include "app/input/buttonrow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace buttonrow {

namespace {
constexpr int kCaptionRoom = 12;

// F2 released in any field of the dialog presses its save button. A line
// edit keeps its key releases to itself, so each field of the dialog is
// watched as it comes up; a description saves on its own F2, so one F2 saves once.
class SaveOnF2 : public QObject
{
public:
    SaveOnF2(QDialog* dialog, QAbstractButton* save) : QObject(dialog), m_dialog(dialog), m_save(save) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            for (QWidget* field : m_dialog->findChildren<QWidget*>())
                if (!qobject_cast<QPlainTextEdit*>(field))
                    field->installEventFilter(this);
        }
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F2 && !key->isAutoRepeat() && m_save->isEnabled()) {
                m_save->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* m_dialog;
    QAbstractButton* m_save;
};

} // namespace

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QIcon& icon)
{
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    leaveRoom(button);
    return button;
}

void leaveRoom(QAbstractButton* button)
{
    // The style's own hint leaves a Persian caption touching the border beside an icon.
    button->setMinimumWidth(std::max(90, button->sizeHint().width() + 2 * kCaptionRoom));
}

QHBoxLayout* row(const QList<QAbstractButton*>& buttons, Placement placement)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QAbstractButton* button : buttons) {
        leaveRoom(button);
        row->addWidget(button);
    }
    if (placement == Placement::Centre)
        row->addStretch();
    return row;
}

QHBoxLayout* saveCancel(QDialog* dialog, QAbstractButton* save, QAbstractButton* cancel, Placement placement)
{
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    dialog->installEventFilter(new SaveOnF2(dialog, save));
    if (save->toolTip().isEmpty())
        save->setToolTip(QStringLiteral("F2"));
    return row({save, cancel}, placement);
}

} // namespace buttonrow
