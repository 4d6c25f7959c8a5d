#pragma once

#include <QString>
#include <QVector>
#include <functional>

// Replaces several files of one folder as one step that a kill cannot split.
// The new files are written into a staging folder beside them; a manifest
// naming every move (with each staged file's size and checksum) is written
// last, in one rename: that is the moment the switch happens. Only then are
// the files moved into place. A switch found later with its manifest is
// finished, one found without it is thrown away: either way every file of the
// folder is again all old or all new.
namespace fileswitch {

struct Move
{
    QString staged;    // name in the staging folder
    QString target;    // name in the folder
    QString keepOldAs; // name in the folder the file it replaces moves to; empty: not kept
};

// Called before each file step ("write <name>", "manifest", "keep <name>",
// "move <name>", "clean"); tests throw from it to stop a switch where a kill would.
using StepHook = std::function<void(const QString& step)>;

// The staging folder of `folder`.
QString stagingFolder(const QString& folder);

// Makes an empty staging folder in `folder`, which must exist; a switch left
// half done there is dealt with first.
bool begin(const QString& folder, QString* error, const StepHook& hook = {});

// Writes the manifest of `moves` and moves each staged file into place. A
// journal left beside a replaced file goes too: it would be played back into
// its replacement. False when a move failed after the manifest was written:
// the next recover() finishes the switch.
bool commit(const QString& folder, const QVector<Move>& moves, QString* error, const StepHook& hook = {});

// Throws a switch that was never committed away.
void discard(const QString& folder);

// Finishes a committed switch found in `folder` or throws an uncommitted one
// away. False (the cause in `error`) when a committed switch cannot be finished.
bool recover(const QString& folder, QString* error, const StepHook& hook = {});

} // namespace fileswitch
