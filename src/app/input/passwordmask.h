#pragma once

#include <QChar>

class QLineEdit;

// Hides what is typed in `edit`, showing `mask` for every character.
void maskPassword(QLineEdit* edit, QChar mask);
