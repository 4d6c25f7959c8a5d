/*
 * Brings the Access files of an earlier version, one common file and one per year, into this
 * program's databases. open() finds and opens them and takes a quick survey; run() opens them
 * itself if needed, refuses a local target that holds data, and copies everything into staging
 * files. importCommon has to come first, since each year is opened together with the common file
 * and checked against its accounts. m_figures pairs what was read from each table with what was
 * written, and only when check() finds them equal does putInPlace hand the files over. m_findings
 * gathers oddities on the way, and saveReport writes both down.
 */
#include "admin/legacyimport/legacyimport.h"

#include "accounts/journal.h"
#include "admin/backup/backupfiles.h"
#include "admin/legacyimport/legacysource.h"
#include "core/bidi.h"
#include "data/database.h"
#include "data/databasefile.h"
#include "data/dataroot.h"
#include "data/legacy/jetfile.h"
#include "data/migration.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

const QString kCommonFile = QStringLiteral("database.mdb");
// The common file's first schema step: its tables, before the steps that derive rows from them.
constexpr int kCommonTablesVersion = 1;

// Scratch tables of reports the program fills anew on every run: read to be counted, never written.
bool isScratch(const QString& table)
{
    return table == QLatin1String("Tablereport") || table == QLatin1String("TableNemodar");
}

// Joins the figures as "a=3 b=5" for the report and error details; a table without figures is
// shown as rows=0.
QString describe(const LegacyFigures& figures)
{
    QStringList parts;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return parts.isEmpty() ? QStringLiteral("rows=0") : parts.join(QLatin1Char(' '));
}

qint64 rowsOf(const QString& path, const QString& table)
{
    // Opened for reading only, so looking at a target that is then refused does not change it. A
    // file that cannot be opened throws and ends the import, instead of being taken for empty.
    FileConnection file(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!file.isOpen())
        throw DbError(file.error());
    // A database without the table counts as having no rows. The table name is put into the SQL
    // below as it is, so pass only fixed names.
    if (!scalar(file.db(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = :t"),
                {{QStringLiteral("t"), table}})
             .isValid())
        return 0;
    return scalar(file.db(), QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// The staging files are written once, by this import alone, and thrown away
// whole when anything fails; only after the check do they become the shop's.
// So they need no rollback journal and no wait for the disk at each commit
// (flushToDisk makes up for it before they are put in place), and a larger
// page cache keeps the tables' indexes in memory while a year's rows go in.
void stageQuickly(const QSqlDatabase& db, const QStringList& schemas)
{
    // Each schema is the name under which a file is attached, main or common, and needs its own
    // settings. A negative cache_size is in KiB: 65536 of them give 64 MiB per file. With the
    // journal off SQLite cannot roll back, so after an error the staging files must be discarded,
    // not used again.
    for (const QString& schema : schemas) {
        runSql(db, QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(schema));
        runSql(db, QStringLiteral("PRAGMA %1.synchronous = OFF").arg(schema));
        runSql(db, QStringLiteral("PRAGMA %1.cache_size = -65536").arg(schema));
    }
}

// A year's tables, payments first: a job's remaining amount is checked against them.
const QStringList& yearTables()
{
    static const QStringList tables{QStringLiteral("TablePrice"), QStringLiteral("TableTamirat"),
                                    QStringLiteral("factor"), QStringLiteral("Tablereport"),
                                    QStringLiteral("TableNemodar")};
    return tables;
}

// steps() and the progress callback both build their names here, so a step reported while copying
// can be matched with the list shown beforehand.
QString stepName(const QString& file, const QString& table)
{
    return QStringLiteral("%1 %2").arg(file, table);
}

// A missing table or unreadable counters give 0. That is enough for the survey; check() relies on
// the rows really read.
qint64 rowsCounted(const legacy::JetFile& jet, const QString& table)
{
    quint32 rows = 0, next = 0;
    QString error;
    return jet.hasTable(table) && jet.tableCounters(table, &rows, &next, &error) ? rows : 0;
}

// Has to succeed before the rename in putInPlace: with synchronous off, SQLite itself never asked
// for the data to reach the disk.
bool flushToDisk(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

} // namespace

LegacyImport::LegacyImport(QString source, QString dataRoot, DatabaseServer server)
    : m_source(std::move(source)), m_dataRoot(std::move(dataRoot)), m_server(std::move(server))
{}

LegacyImport::~LegacyImport() = default;

QString LegacySurvey::text() const
{
    return QStringLiteral(
               "سال‌ها: %1\nکارها: %2\nمشتریان ثابت: %3\nکاربران: %4")
        .arg(years.join(QStringLiteral("، ")))
        .arg(jobs)
        .arg(accountCustomers)
        .arg(users);
}

// The first text is for the user, the second is the technical detail. It returns false so that a
// failing step can leave in one statement.
bool LegacyImport::fail(const QString& message, const QString& detail)
{
    m_message = message;
    m_error = detail;
    return false;
}

QString LegacyImport::reportPath() const
{
    return QDir(m_dataRoot).filePath(QStringLiteral("legacy-import.txt"));
}

// Only an empty target is written: a common file without customers or users,
// and no year file but empty ones of the years brought, which the import
// replaces. A year file of another year would stay behind beside a common
// file it does not belong to, so it is refused too, whatever it holds.
bool LegacyImport::refuseFilledTarget()
{
    if (m_server.onServer())
        return false; // the move to the server refuses a schema that holds rows, and another year's
    const QString common = commonDbPath(m_dataRoot);
    QStringList filled;
    // The existence test comes first because rowsOf throws for a file it cannot open, and a target
    // without a common file is the normal case.
    if (QFileInfo::exists(common) && (rowsOf(common, QStringLiteral("TableTamirkar")) > 0 ||
                                      rowsOf(common, QStringLiteral("UsersAccount")) > 0))
        filled << bidi::leftToRight(common);
    const QDir folder = QFileInfo(common).absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("*.db")}, QDir::Files)) {
        const QString path = folder.filePath(name);
        if (path == common)
            continue;
        // When 1402 and 1403 are brought, 1401.db is refused even if empty, while 1402.db is
        // refused only if it holds jobs or payments.
        if (!m_years.contains(QFileInfo(name).completeBaseName()) ||
            rowsOf(path, QStringLiteral("TableTamirat")) > 0 ||
            rowsOf(path, QStringLiteral("TablePrice")) > 0)
            filled << bidi::leftToRight(path);
    }
    if (filled.isEmpty())
        return false;
    fail(QStringLiteral("پوشهٔ اطلاعات از پیش اطلاعات دارد (%1)؛ آوردن اطلاعات نسخهٔ پیشین تنها در "
                        "پوشه‌ای خالی انجام می‌شود. چیزی نوشته نشد.")
             .arg(filled.join(QStringLiteral("، "))),
         QStringLiteral("target holds data: %1").arg(filled.join(QLatin1Char(' '))));
    return true;
}

// Sets what all tables have in common; the caller adds a look callback where the rows are to be
// examined. The step name is captured by value, since the callback runs after this method has
// returned.
LegacyTableCopy LegacyImport::tableCopy(const QString& file, const QString& table)
{
    LegacyTableCopy copy;
    copy.file = file;
    copy.table = table;
    copy.write = !isScratch(table);
    const QString name = stepName(file, table);
    copy.progress = [this, name](qint64 done, qint64 total) { m_progress(name, done, total); };
    return copy;
}

void LegacyImport::importCommon(const legacy::JetFile& jet, const QString& path)
{
    QString error;
    // The file is made here before SQLite opens it, as SQLite would otherwise create a missing
    // file by itself.
    if (!createPrivateFile(path, &error))
        throw DbError(error);
    {
        FileConnection file(path, QString());
        if (!file.isOpen())
            throw DbError(file.error());
        const QSqlDatabase db = file.db();
        stageQuickly(db, {QStringLiteral("main")});
        // Only the first step runs before the copy: the later ones derive rows from the customers
        // and other data, which have to be there first.
        schema::upgradeCommon(db, QStringLiteral("main"), kCommonTablesVersion);
        Transaction tx(db);
        for (const QString& table : schema::commonTables()) {
            LegacyTableCopy copy = tableCopy(kCommonFile, table);
            copy.look = [this, table](const LegacyRow& row) { m_findings.commonRow(table, row); };
            // The last field, the written figures, stays empty until the rows are counted below.
            m_figures.append({kCommonFile, table, copyLegacyTable(jet, db, copy, &m_findings), {}});
        }
        tx.commit();
        // The later steps open the money journal with every wallet, as for a shop that used the program.
        schema::upgradeCommon(db, QStringLiteral("main"));
        // Counted in the finished file, after the later schema steps, so check() also notices a
        // step that changed the copied rows. At this point m_figures holds the common tables only,
        // because run() clears it and calls this method first.
        for (TableFigures& figures : m_figures)
            figures.written = writtenFigures(db, figures.table);
    }
    // Names can be compared only when all common rows have been seen.
    m_findings.endCommon();
}

void LegacyImport::importYear(const legacy::JetFile& jet, const QString& year, const QString& commonPath,
                              const QString& yearPath)
{
    const QString file = year + QStringLiteral(".mdb");
    Database target(QStringLiteral("nurvex-legacy-import"));
    QString error, failedPath;
    // The year's file becomes main and the common file is attached as common, so the journal step
    // below can reach both.
    if (!target.open(commonPath, yearPath, &error, &failedPath))
        throw DbError(error);
    const QSqlDatabase db = target.handle();
    stageQuickly(db, {QStringLiteral("main"), QStringLiteral("common")});
    // Marks where this year's entries begin: with 20 entries before it, its five tables take 20 to
    // 24, and the loop at the end fills only those.
    const qsizetype first = m_figures.size();
    {
        Transaction tx(db);
        for (const QString& table : yearTables()) {
            LegacyTableCopy copy = tableCopy(file, table);
            if (table == QLatin1String("TablePrice"))
                copy.look = [this, file](const LegacyRow& row) { m_findings.paymentRow(file, row); };
            else if (table == QLatin1String("TableTamirat"))
                copy.look = [this, file](const LegacyRow& row) { m_findings.jobRow(file, row); };
            m_figures.append({file, table, copyLegacyTable(jet, db, copy, &m_findings), {}});
        }
        tx.commit();
    }
    // Closes the year's checks and clears their state, so it has to run before the next year's
    // payments are read.
    m_findings.endYear(file);
    // The year's paid sums open its part of the money journal, as the program does when it first opens a
    // year.
    journal::carryYear(db);
    // Runs after the last write and before the count, so a change it makes to the data shows up in
    // check().
    m_beforeCheck(db);
    for (qsizetype i = first; i < m_figures.size(); ++i)
        m_figures[i].written = writtenFigures(db, m_figures.at(i).table);
}

// Stops at the first table whose written figures differ from those read. Scratch tables are
// expected to have none, however many rows the old file held.
bool LegacyImport::check()
{
    for (const TableFigures& figures : std::as_const(m_figures)) {
        const LegacyFigures expected = isScratch(figures.table) ? LegacyFigures() : figures.read;
        if (figures.written == expected)
            continue;
        // Looks for a figure that was read but written differently, to name it with both values; a
        // figure missing on the written side counts as 0.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (figures.written.value(it.key()) != it.value())
                return fail(
                    QStringLiteral("در جدول %1 پروندهٔ %2، %3 در پروندهٔ نسخهٔ پیشین %4 است و در اطلاعات "
                                   "نوشته‌شده %5؛ "
                                   "چیزی نوشته نشد.")
                        .arg(figures.table, figures.file, it.key())
                        .arg(it.value())
                        .arg(figures.written.value(it.key())),
                    QStringLiteral("%1 %2: read %3, written %4")
                        .arg(figures.file, figures.table, describe(expected), describe(figures.written)));
        // No single expected figure was off, so the two sides differ in which figures they have. A
        // scratch table that did receive rows ends up here, as nothing is expected of it.
        return fail(QStringLiteral("جدول %1 پروندهٔ %2 پس از نوشتن ردیف‌هایی بیش از پروندهٔ "
                                   "نسخهٔ "
                                   "پیشین "
                                   "دارد؛ "
                                   "چیزی نوشته نشد.")
                        .arg(figures.table, figures.file),
                    QStringLiteral("%1 %2: read %3, written %4")
                        .arg(figures.file, figures.table, describe(expected), describe(figures.written)));
    }
    return true;
}

bool LegacyImport::putInPlace(const QString& stagingRoot)
{
    // For a server the staging files are the source of a migration, and nothing is moved into the
    // data folder.
    if (m_server.onServer()) {
        ShopMigration migration(stagingRoot, m_server);
        return migration.run() || fail(migration.userMessage(), migration.errorText());
    }
    if (!QDir().mkpath(QFileInfo(commonDbPath(m_dataRoot)).absolutePath()))
        return fail(
            QStringLiteral("پوشهٔ اطلاعات «%1» ساخته نشد؛ چیزی نوشته نشد.").arg(bidi::leftToRight(m_dataRoot)),
            QStringLiteral("cannot create %1").arg(m_dataRoot));
    // The common file comes last: until it is in place the folder holds no shop the program would open.
    QStringList order;
    for (const QString& year : std::as_const(m_years))
        order << year;
    // The empty entry stands for the common file: years 1402 and 1403 give the order 1402, 1403,
    // common.
    order << QString();
    for (const QString& year : std::as_const(order)) {
        const QString from = year.isEmpty() ? commonDbPath(stagingRoot) : yearDbPath(stagingRoot, year);
        const QString to = year.isEmpty() ? commonDbPath(m_dataRoot) : yearDbPath(m_dataRoot, year);
        // The data is flushed before the rename, or a power cut could leave the final name on a
        // file whose content never reached the disk.
        if (!flushToDisk(from) || !backupfiles::replace(from, to))
            return fail(QStringLiteral("پروندهٔ «%1» در پوشهٔ اطلاعات گذاشته نشد.").arg(bidi::leftToRight(to)),
                        QStringLiteral("cannot rename %1 to %2").arg(from, to));
    }
    return true;
}

// May be called again: the results of an earlier call are dropped first. Returns false with both
// messages set when the source is not found or one of its files cannot be opened.
bool LegacyImport::open()
{
    m_years.clear();
    m_yearFiles.clear();
    m_common.reset();
    // A member, not a local, because the files opened below may lie in this folder and are read
    // later by run(). The old files are released above before their folder is replaced.
    m_inflated = std::make_unique<QTemporaryDir>();
    LegacySource source;
    QString error;
    if (!findLegacySource(m_source, m_inflated->path(), &source, &error))
        return fail(error, error);
    auto common = std::make_unique<legacy::JetFile>();
    if (!common->open(source.commonFile, &error))
        return fail(error, error);
    for (auto it = source.yearFiles.cbegin(); it != source.yearFiles.cend(); ++it) {
        auto jet = std::make_shared<legacy::JetFile>();
        if (!jet->open(it.value(), &error))
            return fail(error, error);
        m_yearFiles.insert(it.key(), jet);
        m_years << it.key();
    }
    // Set only after every file has opened. run() takes m_common as the sign that open() succeeded
    // and calls it again otherwise.
    m_common = std::move(common);
    surveyFiles();
    return true;
}

// The counters each table's definition keeps: enough to tell the shop what
// was found without reading every row first.
void LegacyImport::surveyFiles()
{
    m_survey = LegacySurvey();
    m_survey.years = m_years;
    m_survey.accountCustomers = rowsCounted(*m_common, QStringLiteral("TableTamirkar"));
    m_survey.users = rowsCounted(*m_common, QStringLiteral("UsersAccount"));
    // Jobs are spread over the year files and are added up; customers and users are in the common
    // file alone.
    for (const auto& year : std::as_const(m_yearFiles))
        m_survey.jobs += rowsCounted(*year, QStringLiteral("TableTamirat"));
}

// Lists the steps in the order run() takes them. The years are known only after open(); before it
// the list holds just the common tables.
QStringList LegacyImport::steps() const
{
    QStringList steps;
    for (const QString& table : schema::commonTables())
        steps << stepName(kCommonFile, table);
    for (const QString& year : m_years)
        for (const QString& table : yearTables())
            steps << stepName(year + QStringLiteral(".mdb"), table);
    return steps;
}

bool LegacyImport::run()
{
    if (!m_common && !open())
        return false;
    // Cleared so that a second run does not mix its figures and findings with those of the first.
    m_figures.clear();
    m_findings = LegacyFindings();
    try {
        // Comes before anything is created, so a refused target stays as it was.
        if (refuseFilledTarget())
            return false;
        // Beside the target, so the finished files move into place without a copy.
        if (!m_server.onServer())
            QDir().mkpath(m_dataRoot);
        // QTemporaryDir deletes its folder when it goes out of scope, so each way out of this
        // method, exceptions included, removes the staging files. For a server there is no target
        // folder to stay close to, and the system's temporary folder is used.
        QTemporaryDir staging(m_server.onServer()
                                  ? QDir::tempPath() + QStringLiteral("/nurvex-import-XXXXXX")
                                  : QDir(m_dataRoot).filePath(QStringLiteral(".import-XXXXXX")));
        if (!staging.isValid())
            return fail(QStringLiteral("جای کار موقت برای آوردن اطلاعات ساخته نشد."), staging.errorString());
        importCommon(*m_common, commonDbPath(staging.path()));
        for (auto it = m_yearFiles.cbegin(); it != m_yearFiles.cend(); ++it)
            importYear(*it.value(), it.key(), commonDbPath(staging.path()),
                       yearDbPath(staging.path(), it.key()));
        // putInPlace is not reached when check() fails. The report is written either way and then
        // gives the reason; a refusal or an error thrown earlier leaves no report.
        const bool agreed = check() && putInPlace(staging.path());
        saveReport(agreed);
        return agreed;
    } catch (const LegacyRefusal& refusal) {
        return fail(refusal.message, refusal.message);
    } catch (const DbError& e) {
        return fail(QStringLiteral("نوشتن اطلاعات نسخهٔ پیشین با خطا روبرو شد؛ چیزی نوشته نشد."),
                    QString::fromStdString(e.what()));
    }
}

// Scratch tables are listed with what was read, and marked as deliberately not written so that the
// difference is not taken for a loss.
QStringList LegacyImport::figureLines() const
{
    QStringList lines;
    for (const TableFigures& figures : m_figures)
        lines << QStringLiteral("%1 %2: read %3; written %4")
                     .arg(figures.file, figures.table, describe(figures.read),
                          isScratch(figures.table) ? QStringLiteral("none (report scratch table)")
                                                   : describe(figures.written));
    return lines;
}

void LegacyImport::saveReport(bool agreed) const
{
    // After an import to a server the local data folder may not exist yet, but the report is kept
    // there all the same.
    QDir().mkpath(m_dataRoot);
    // QSaveFile replaces an earlier report only at commit(), so a broken write leaves the old one
    // whole. A report that cannot be written does not change the outcome of the import.
    QSaveFile report(reportPath());
    if (!report.open(QIODevice::WriteOnly))
        return;
    QStringList lines{QStringLiteral("آوردن اطلاعات نسخهٔ پیشین از «%1»، %2")
                          .arg(m_source, QDateTime::currentDateTime().toString(Qt::ISODate))};
    // After a failure m_message holds the text that fail() set in check() or putInPlace().
    lines << (agreed
                  ? QStringLiteral("همهٔ ارقام با پرونده‌های پیشین یکی است.")
                  : m_message);
    lines << QStringLiteral("یافته‌ها: %1").arg(findings().size());
    lines << findings() << figureLines();
    report.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    report.commit();
}
