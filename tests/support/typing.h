#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Types `keys` into `field` one key at a time as a keyboard would, each
// character as the text of its own key press (so Persian digits arrive as
// typed on a Persian layout); "\b" is Backspace.
void typeKeys(QWidget* field, const QString& keys);

// Presses Tab `count` times from the focused widget; the objectName of each widget the focus reaches.
QStringList tabStops(int count);
