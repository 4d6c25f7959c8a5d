#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The register's list of jobs: which statement fills it for a search text.
// Both searches try their columns in a fixed order and keep the first that
// finds a job; when none does, the last one stays with no rows.

// The grid's columns first, in the order it shows them, then the rest of the job.
extern const QString kJobListColumns;
constexpr int kJobGridColumns = 11;

struct JobListQuery
{
    QString sql;
    QVariantMap params;
};

enum class JobSearch {
    // After a dialog saves: matches at the start of code, names, phone and status.
    Reload,
    // Each keystroke in the search box: code prefix, then inside names, phone,
    // status and the device name.
    Live,
};

// What the previous keystroke's search found. Typing on can only narrow a
// match, so the columns that had no job for the earlier text are not tried
// again for a text that extends it; on a large year that keeps each keystroke short.
struct SearchMemo
{
    QString text;
    int firstMatch = -1; // index of the column that matched; -1 when none did
    bool valid = false;
};

// Every job, highest code first (an empty reload).
JobListQuery allJobsQuery();
// Throws DbError. `memo`, when given, is read and then updated; forget it
// (reset it) whenever the jobs may have changed.
JobListQuery searchJobsQuery(const QSqlDatabase& db, const QString& text, JobSearch kind,
                             SearchMemo* memo = nullptr);
// The jobs of one account customer (the name inside tamirkar_name), highest code first.
JobListQuery accountJobsQuery(const QString& accountName);
