#pragma once

#include "admin/legacyimport/legacytablecopy.h"
#include "data/databaseserver.h"

#include <QMap>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class QTemporaryDir;

// What the earlier version's files hold, told before anything is written.
struct LegacySurvey
{
    QStringList years;
    qint64 jobs = 0; // of every year
    qint64 accountCustomers = 0;
    qint64 users = 0;

    // Persian, one line per figure, for the question before the import.
    QString text() const;
};

// Brings a shop's years from the earlier version's Access files (or their
// backups) into this program: the data folder's SQLite files, or the
// PostgreSQL server nurvex.ini names. Everything is first written to files of
// its own beside the target and checked there: every table holds as many rows
// as the earlier file and the same money sums. Only then does it become the
// shop's data, in one step per target, so a failure leaves the target as it
// was. The earlier files are only read. A target that already holds jobs or
// account customers is refused.
class LegacyImport
{
public:
    struct TableFigures
    {
        QString file;
        QString table;
        LegacyFigures read;
        LegacyFigures written;
    };

    LegacyImport(QString source, QString dataRoot, DatabaseServer server);
    ~LegacyImport();

    // Finds and opens the earlier files, writing nothing: then survey() and
    // steps() tell what run() will bring. False with userMessage() when they
    // are not there or cannot be read. run() opens them when this was not done.
    bool open();
    LegacySurvey survey() const { return m_survey; }
    // "<file> <table>" of every table, in the order run() copies them and as setProgress names them.
    QStringList steps() const;

    bool run();

    QStringList years() const { return m_years; }
    // Persian, one line per finding: file, table, id and what is odd.
    QStringList findings() const { return m_findings.lines(); }
    // One line per table: its rows and sums, read and written.
    QStringList figureLines() const;
    QString userMessage() const { return m_message; }
    QString errorText() const { return m_error; }
    // The report is saved here, beside the shop's log.
    QString reportPath() const;

    // Told of the rows of each table as they are read and written.
    void setProgress(std::function<void(const QString& table, qint64 done, qint64 total)> progress)
    {
        m_progress = std::move(progress);
    }

    // Runs on a year's written tables before they are counted (tests change a row there to see the check
    // refuse).
    void setBeforeCheck(std::function<void(const QSqlDatabase&)> step) { m_beforeCheck = std::move(step); }

private:
    bool refuseFilledTarget();
    void surveyFiles();
    void importCommon(const legacy::JetFile& jet, const QString& path);
    void importYear(const legacy::JetFile& jet, const QString& year, const QString& commonPath,
                    const QString& yearPath);
    LegacyTableCopy tableCopy(const QString& file, const QString& table);
    bool check();
    bool putInPlace(const QString& stagingRoot);
    void saveReport(bool agreed) const;
    bool fail(const QString& message, const QString& detail);

    QString m_source;
    QString m_dataRoot;
    DatabaseServer m_server;
    std::unique_ptr<QTemporaryDir> m_inflated; // backups inflated here live as long as the import
    std::unique_ptr<legacy::JetFile> m_common;
    QMap<QString, std::shared_ptr<legacy::JetFile>> m_yearFiles;
    LegacySurvey m_survey;
    QStringList m_years;
    LegacyFindings m_findings;
    QVector<TableFigures> m_figures;
    QString m_message;
    QString m_error;
    std::function<void(const QSqlDatabase&)> m_beforeCheck = [](const QSqlDatabase&) {};
    std::function<void(const QString&, qint64, qint64)> m_progress = [](const QString&, qint64, qint64) {};
};
