#pragma once

#include <QString>
#include <QVector>
#include <array>

class QWidget;
class QSqlQuery;

// Which control of which screen each of the twenty rights switches on or off.
// Screens are found by objectName (their instance name), controls likewise.
struct RightControl
{
    int right;
    const char* screen;
    const char* control;
};

const QVector<RightControl>& rightsTable();

// Enables or disables the governed controls of `screen` (when it is one of the
// screens of the table) according to `rights`.
void applyRights(QWidget* screen, const std::array<bool, 20>& rights);

// Applies the rights to every window the program has, shown or hidden.
void applyRightsEverywhere(const std::array<bool, 20>& rights);

struct SharedState;
// Takes the user's rights into the shared state (also CanBackup from right 18
// and CanRestore from right 19) and applies them to every window.
void user_access(SharedState& state, const std::array<bool, 20>& rights);
