#pragma once

#include <QString>

// Gives a new control its control name and returns it, so a dialog can build
// and name its fields in its member initialisers.
template <typename Field> Field* named(Field* field, const char* name)
{
    field->setObjectName(QLatin1String(name));
    return field;
}
