#pragma once

#include <QString>

// Plays a USB barcode scanner, which is a keyboard to the computer: the text
// of a label, then Enter, as key presses and releases to the window with the
// keyboard focus, `msBetweenKeys` apart (a scanner types in a few
// milliseconds; a clerk typing the code by hand takes far longer).
void scanLabel(const QString& text, int msBetweenKeys);
