#pragma once

#include <QString>

class Messages;
class QSettings;

// How a start goes on: the shop's data is there, or the user chose how to begin without it.
enum class StartChoice { ShopFound, NewFiles, ImportLegacy, Quit };

// The question of a start without the shop's data, `situation` first: new
// empty files, the earlier version's files, or the end. Enter and Escape end,
// so a stray key never starts an empty shop.
StartChoice askHowToBegin(Messages& messages, const QString& situation);

// The folder this start keeps the shop's data in, and the question asked
// before new, empty files are created where the shop's data should have been:
// a moved folder or an unmounted data disk must never look like a new shop.
class DataFolder
{
public:
    // `userSettings` keeps the folder of the last start that found the shop's
    // data; `configuredFolder` is the configuration's choice (empty: none).
    DataFolder(QSettings& userSettings, const QString& configuredFolder, const QString& userDataFolder);

    const QString& root() const { return m_root; }

    // ShopFound when the folder holds the shop's database; else the user's
    // choice. NewFiles makes the folder, no file yet; ImportLegacy and Quit
    // touch nothing, nor does NewFiles when the folder cannot be made (Quit).
    StartChoice confirm(Messages& messages) const;

    // Makes the folder when it is missing; tells the user when it cannot be made.
    bool make(Messages& messages) const;

    // Once the shop's database opened in root(): later starts look there first.
    void remember();

private:
    QSettings& m_settings;
    QString m_root;
    bool m_chosenBefore = false; // configured, or remembered from an earlier start
};
