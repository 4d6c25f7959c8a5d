#pragma once

#include <QString>

// Extracts a zip archive into one folder and nowhere else. Every entry is
// checked before anything is written: an absolute path, a ".." step or a link
// refuses the whole archive, so a package can never reach outside the folder.
class SafeExtractor
{
public:
    // False when the archive cannot be read or holds an entry that is not safe;
    // on a refusal nothing is written.
    static bool extract(const QString& zipPath, const QString& targetFolder, QString* error);

    // True for a relative path made of plain names ("bin/nurvex", "doc/").
    static bool isSafeEntryName(const QString& name);
};
