#pragma once

#include <QString>

// Takes from the shop's data every permission of group and others, at every
// start: folders and files an older version (or a copy) left readable by
// anyone become owner-only. The owner's own permissions stay as they are, so a
// file its owner made read-only is still named as such when it is opened.
// Links are never followed: the change would land on whatever they point to.
namespace privatemodes {

// The data folder, "DataBase" and "BackUp" with every folder and file below
// them (database files, journals, backups), and "nurvex.log".
void restrictDataFolder(const QString& dataRoot);

// One file or folder (0600 / 0700 at most); false when it is a link or the change failed.
bool restrict(const QString& path);

} // namespace privatemodes
