#pragma once

#include <QString>

// The date key text of a shown date "yyyy/mm/dd": its year, month and day
// digits joined ("14030818"). Not checked: a key that does not read as a
// number counts as 0 where the reports compare it.
QString dateKeyText(const QString& dateText);
qint64 keyValue(const QString& keyText);
