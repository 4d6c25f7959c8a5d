#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The row of buttons at the foot of a dialog (save and cancel, login and exit).
namespace buttonrow {

// Where the row's buttons stand: at the far end of the row (the left on these
// right-to-left screens) or in its middle.
enum class Placement { End, Centre };

// A button of such a row. Enter never presses it on its own: Enter walks the
// dialog's fields (EnterOrder) and presses save only from the last field.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QIcon& icon = QIcon());

// Widens a button so its caption (and icon) keep a margin to its border.
void leaveRoom(QAbstractButton* button);

// Lays the buttons side by side in the order given, the first one at the right.
QHBoxLayout* row(const QList<QAbstractButton*>& buttons, Placement placement);

// The usual pair: `save` then `cancel`, where cancel closes `dialog` as
// rejected, just as Escape does, and F2 from any field presses save.
QHBoxLayout* saveCancel(QDialog* dialog, QAbstractButton* save, QAbstractButton* cancel,
                        Placement placement = Placement::End);

} // namespace buttonrow
