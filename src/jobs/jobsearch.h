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

// Every job, highest code first (an empty reload).
JobListQuery allJobsQuery();
// Throws DbError.
JobListQuery searchJobsQuery(const QSqlDatabase& db, const QString& text, JobSearch kind);
// The jobs of one account customer (the name inside tamirkar_name), highest code first.
JobListQuery accountJobsQuery(const QString& accountName);
