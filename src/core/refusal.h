#pragma once

#include <QString>
#include <optional>

// A save refused before anything is written: the Persian message to show, and
// the control name of the field it is about ("Edit2"), where the clerk types next.
struct Refusal
{
    QString message;
    QString field;
};
