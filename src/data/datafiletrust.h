#pragma once

#include <QString>
#include <QStringList>

// What the program makes sure of before it opens its database files, so that
// a file it cannot use is named at start-up instead of failing at the first save.
namespace datafiles {

struct Problem
{
    enum class Kind {
        None,
        ReadOnlyFolder,
        ReadOnlyFile,
        // Another program holds a lock on the file that did not go within the wait.
        Locked,
        // 0 bytes: a copy that failed or a disk that filled, never an empty shop.
        Empty,
        Damaged,
        // Made by a newer program.
        Newer,
        // The common file is gone while the shop's folder is in use.
        MissingCommon,
        // The year file (path) was used with another common file (pairedWith):
        // one of them is another shop's.
        Foreign,
        // The year file records another fiscal year than its name.
        OtherYear,
        // A year file of an older version, without the pair id: it may be any shop's.
        Unmarked,
        // A switch of the files that was stopped half way could not be finished.
        Unfinished,
    };
    Kind kind = Kind::None;
    QString path;
    QString recordedYear; // of OtherYear
    QString pairedWith;   // of Foreign

    explicit operator bool() const { return kind != Kind::None; }
    // The Persian sentence the user is shown, naming the file or folder.
    QString message() const;
};

// Files the program creates from now on (SQLite's super-journals among them)
// are readable and writable by their owner only.
void restrictNewFiles();

// Creates `folder` owner-only (0700) when missing; an existing one loses every
// permission of group and others, and keeps its owner's as they are. A link
// in its place is left alone and fails.
bool makePrivateFolder(const QString& folder);
// The same for a folder that is not created when missing.
void tightenFolder(const QString& folder);

// Removes the super-journals ("<file>-mj…") left in `folder` by a crash in the
// middle of a commit over several files, when no journal there names them any
// more. Returns how many were removed.
int removeStaleSuperJournals(const QString& folder);

// Readies the folder of the database files (owner-only, without stale
// super-journals, a replacement of the files stopped half way finished or
// undone, leftovers of earlier restores removed) and checks that each existing
// file can be written and is not held locked by another program, waiting up to
// `lockWaitMs` for a lock to go.
Problem prepare(const QStringList& databaseFiles, int lockWaitMs);

// Whether the files may be opened as this shop's pair, before anything is
// written to them: each existing one a whole file of its kind and not newer
// than the program, the year file paired with this common file and recording
// `fiscalYear`. An empty `yearPath` checks the common file alone. A missing
// common file is refused unless `mayCreateCommon` and its folder holds no
// database file at all; a missing year file is created by the open. Unmarked
// is for the caller to ask about.
Problem judgePair(const QString& commonPath, const QString& yearPath, const QString& fiscalYear,
                  bool mayCreateCommon);

} // namespace datafiles
