#include "data/schema.h"

#include "data/sql.h"
#include "data/sqldialect.h"

#include <QStringList>

namespace schema {
namespace {

// Columns have no defaults: a row appended with some columns set leaves the
// others null, which the screens read as "not set yet".
const QStringList kYearV1 = {
    QStringLiteral("CREATE TABLE %1.TableTamirat ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, code INTEGER, old_code TEXT, devicename TEXT,"
                   " customer TEXT, tamirkar_id TEXT, tamirkar_name TEXT, phone TEXT,"
                   " date_daryaft TEXT, dd INTEGER, descr_kharabi TEXT, status TEXT,"
                   " date_tamir TEXT, dt INTEGER, descr_tamir TEXT, hazineh INTEGER, st_hazineh TEXT,"
                   " price INTEGER, st_price TEXT, mandeh INTEGER, st_mandeh TEXT,"
                   " date_bargasht TEXT, db INTEGER, descr_bargasht TEXT,"
                   " date_tahvil TEXT, dtv INTEGER, descr_tahvil TEXT)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_code ON TableTamirat(code)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_phone ON TableTamirat(phone)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_tamirkar_name ON TableTamirat(tamirkar_name)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_dd ON TableTamirat(dd)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_dt ON TableTamirat(dt)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_db ON TableTamirat(db)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirat_dtv ON TableTamirat(dtv)"),
    QStringLiteral("CREATE TABLE %1.TablePrice ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, id_tamirat INTEGER, tamirkar_id TEXT,"
                   " typeprice INTEGER, ddate TEXT, dd INTEGER, price INTEGER, st_price TEXT)"),
    QStringLiteral("CREATE INDEX %1.idx_price_tamirat ON TablePrice(id_tamirat)"),
    QStringLiteral("CREATE INDEX %1.idx_price_dd ON TablePrice(dd)"),
    QStringLiteral("CREATE TABLE %1.Tablereport (name TEXT, price INTEGER, st_price TEXT)"),
    QStringLiteral("CREATE TABLE %1.TableNemodar ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, R TEXT, lab TEXT, val INTEGER)"),
    QStringLiteral("CREATE TABLE %1.factor ("
                   "factno INTEGER, type_fact INTEGER, Date_fact TEXT, Name TEXT,"
                   " st_price TEXT, st_mandeh TEXT, status TEXT)"),
};

// The register's searches scan the jobs in code order and test the searched
// columns; with those columns in the index beside the code, a job that does
// not match is rejected without reading its row. The index leads with code,
// so it also serves every lookup and ordering by code.
const QStringList kYearV2 = {
    QStringLiteral("CREATE INDEX %1.idx_tamirat_search"
                   " ON TableTamirat(code, customer, tamirkar_name, phone, status, devicename)"),
    QStringLiteral("DROP INDEX %1.idx_tamirat_code"),
};

const QStringList kCommonV1 = {
    QStringLiteral("CREATE TABLE %1.TableTamirkar ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone1 TEXT, phone2 TEXT,"
                   " amount INTEGER, str_amount TEXT)"),
    QStringLiteral("CREATE INDEX %1.idx_tamirkar_name ON TableTamirkar(name)"),
    QStringLiteral("CREATE TABLE %1.TableSettings ("
                   "company TEXT, phonemodem TEXT, port TEXT, speed TEXT, card TEXT, cardname TEXT,"
                   " msg TEXT, address TEXT)"),
    QStringLiteral("CREATE TABLE %1.UsersAccount ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, Usern TEXT COLLATE NOCASE, Passwd TEXT,"
                   " UserType TEXT, Descr TEXT,"
                   " chk1 INTEGER, chk2 INTEGER, chk3 INTEGER, chk4 INTEGER, chk5 INTEGER,"
                   " chk6 INTEGER, chk7 INTEGER, chk8 INTEGER, chk9 INTEGER, chk10 INTEGER,"
                   " chk11 INTEGER, chk12 INTEGER, chk13 INTEGER, chk14 INTEGER, chk15 INTEGER,"
                   " chk16 INTEGER, chk17 INTEGER, chk18 INTEGER, chk19 INTEGER, chk20 INTEGER)"),
    QStringLiteral("CREATE INDEX %1.idx_users_usern ON UsersAccount(Usern)"),
    QStringLiteral("CREATE TABLE %1.groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"),
    QStringLiteral("CREATE TABLE %1.anbar ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, group_id TEXT, name TEXT, tedad INTEGER,"
                   " price INTEGER, st_price TEXT, st_khprice TEXT)"),
    QStringLiteral("CREATE INDEX %1.idx_anbar_group ON anbar(group_id)"),
};

// The money journal: appended to by every movement of money, never changed.
// The triggers refuse an update or a delete from anywhere, so a fault in the
// program cannot rewrite the books. Wallets already holding money open the
// journal with a carried balance, so the journal sums to every wallet from
// its first day.
const QStringList kCommonV2 = {
    QStringLiteral("CREATE TABLE %1.TableRooznameh ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, ddate TEXT, dd INTEGER, ttime TEXT, username TEXT,"
                   " fiscal_year TEXT, id_tamirat INTEGER, code INTEGER, tamirkar_id INTEGER,"
                   " tamirkar_name TEXT, kind INTEGER NOT NULL, typeprice INTEGER, price INTEGER NOT NULL,"
                   " paid_change INTEGER NOT NULL, wallet_change INTEGER NOT NULL, balance INTEGER)"),
    // The cash report sums by day, user and kind: with every column it reads in
    // the index, a year is summed from the index alone, already in order.
    QStringLiteral("CREATE INDEX %1.idx_rooznameh_dd"
                   " ON TableRooznameh(dd, username, kind, typeprice, price, ddate)"),
    QStringLiteral("CREATE INDEX %1.idx_rooznameh_tamirkar ON TableRooznameh(tamirkar_id, id)"),
    QStringLiteral("CREATE INDEX %1.idx_rooznameh_job ON TableRooznameh(fiscal_year, id_tamirat)"),
    QStringLiteral("CREATE TRIGGER %1.rooznameh_no_update BEFORE UPDATE ON TableRooznameh"
                   " BEGIN SELECT RAISE(ABORT, 'journal rows are never changed'); END"),
    QStringLiteral("CREATE TRIGGER %1.rooznameh_no_delete BEFORE DELETE ON TableRooznameh"
                   " BEGIN SELECT RAISE(ABORT, 'journal rows are never removed'); END"),
    QStringLiteral("INSERT INTO %1.TableRooznameh(kind, tamirkar_id, tamirkar_name, price, paid_change,"
                   " wallet_change, balance)"
                   " SELECT 0, id, name, amount, 0, amount, amount FROM %1.TableTamirkar"
                   " WHERE coalesce(amount, 0)<>0 ORDER BY id"),
};

const QStringList kYearV3 = {
    QStringLiteral("CREATE TABLE %1.year_owner (pair_id TEXT NOT NULL)"),
};

// A year file names its own fiscal year, so a backup of one year is never
// taken for another's.
const QStringList kYearV4 = {
    QStringLiteral("ALTER TABLE %1.year_owner ADD COLUMN fiscal_year TEXT"),
};

// A random id the year files take on, so a restore can tell a pair that belongs together.
const QStringList kCommonV3 = {
    QStringLiteral("CREATE TABLE %1.shop_identity (pair_id TEXT NOT NULL)"),
    QStringLiteral("INSERT INTO %1.shop_identity (pair_id) VALUES (lower(hex(randomblob(16))))"),
};

// The SMS outbox: every text the program decided to send, kept with its state
// so that nothing is lost when the modem is away or the program stops, and one
// row per part the modem took, whose network reference ties a delivery report
// back to its text.
const QStringList kCommonV4 = {
    QStringLiteral("CREATE TABLE %1.TableSms ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, fiscal_year TEXT, job_id TEXT, job_code TEXT,"
                   " step TEXT, phone TEXT, body TEXT, username TEXT, date_sms TEXT, dsms INTEGER,"
                   " time_sms TEXT, state TEXT, tries INTEGER, next_try TEXT, answer TEXT,"
                   " reference INTEGER, told INTEGER)"),
    QStringLiteral("CREATE INDEX %1.idx_sms_state ON TableSms(state, next_try)"),
    QStringLiteral("CREATE INDEX %1.idx_sms_dsms ON TableSms(dsms)"),
    QStringLiteral("CREATE TABLE %1.TableSmsPart ("
                   "sms_id INTEGER, part INTEGER, mr INTEGER, state TEXT, PRIMARY KEY (sms_id, part))"),
    QStringLiteral("CREATE INDEX %1.idx_smspart_mr ON TableSmsPart(mr, state)"),
};

// Texts customers send to the shop's modem. Every PDU read from the SIM is
// kept before it is deleted there; reading it again after a stop finds it
// kept (its text is unique). The parts of one text become one inbox row once
// all are in, which is then answered or kept for the staff, once. The shop
// turns answering on in its settings row.
const QStringList kCommonV5 = {
    QStringLiteral("CREATE TABLE %1.TableSmsInPart ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, pdu TEXT UNIQUE, sender TEXT, reference INTEGER,"
                   " parts INTEGER, sequence INTEGER, body TEXT, received TEXT, sms_in_id INTEGER)"),
    QStringLiteral("CREATE INDEX %1.idx_smsinpart_waiting ON TableSmsInPart(sms_in_id, sender, reference)"),
    QStringLiteral("CREATE TABLE %1.TableSmsIn ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, sender TEXT, sender_key TEXT, automatic INTEGER,"
                   " body TEXT, received TEXT, date_in TEXT, din INTEGER, time_in TEXT, state TEXT,"
                   " job_code TEXT, sms_id INTEGER, seen INTEGER)"),
    QStringLiteral("CREATE INDEX %1.idx_smsin_state ON TableSmsIn(state, seen)"),
    QStringLiteral("CREATE INDEX %1.idx_smsin_sender ON TableSmsIn(sender_key, received)"),
    QStringLiteral("ALTER TABLE %1.TableSettings ADD COLUMN sms_answer INTEGER"),
};

// The device labels: their size, the printer they go to, and whether a new job's label prints by itself.
const QStringList kCommonV6 = {
    QStringLiteral("ALTER TABLE %1.TableSettings ADD COLUMN label_size TEXT"),
    QStringLiteral("ALTER TABLE %1.TableSettings ADD COLUMN label_printer TEXT"),
    QStringLiteral("ALTER TABLE %1.TableSettings ADD COLUMN label_after_intake INTEGER"),
};

// Whether the shop reads its numbers in Persian digits; without a value, in the digits 0-9 it types.
const QStringList kCommonV7 = {
    QStringLiteral("ALTER TABLE %1.TableSettings ADD COLUMN persian_digits INTEGER"),
};

// A PostgreSQL schema keeps its version in a table of its own. Counters that
// open a new year at once take turns: the first makes the tables, the others
// find them made.
int serverVersion(const QSqlDatabase& db, const QString& schemaName)
{
    sqldialect::lockUntilCommit(db, kSchemaLockKey);
    runSql(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schemaName));
    runSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (version BIGINT NOT NULL)")
                   .arg(schemaName, QLatin1String(kServerVersionTable)));
    return scalar(db, QStringLiteral("SELECT coalesce(max(version), 0) FROM %1.%2")
                          .arg(schemaName, QLatin1String(kServerVersionTable)))
        .toInt();
}

void setServerVersion(const QSqlDatabase& db, const QString& schemaName, int version)
{
    runSql(db, QStringLiteral("DELETE FROM %1.%2").arg(schemaName, QLatin1String(kServerVersionTable)));
    runSql(db, QStringLiteral("INSERT INTO %1.%2 (version) VALUES (%3)")
                   .arg(schemaName, QLatin1String(kServerVersionTable))
                   .arg(version));
}

// Steps from version i to i + 1; a later change appends a step, never edits one.
void upgrade(const QSqlDatabase& db, const QString& schemaName, const QList<QStringList>& steps)
{
    const bool onServer = sqldialect::isPostgres(db);
    const QString versionPragma = QStringLiteral("PRAGMA %1.user_version").arg(schemaName);
    for (;;) {
        Transaction tx(db);
        const int version = onServer ? serverVersion(db, schemaName) : scalar(db, versionPragma).toInt();
        if (version >= steps.size())
            return;
        for (const QString& statement : steps.at(version)) {
            const QStringList translated =
                onServer ? sqldialect::postgresStatements(statement) : QStringList{statement};
            for (const QString& text : translated)
                runSql(db, text.arg(schemaName));
        }
        if (onServer)
            setServerVersion(db, schemaName, version + 1);
        else
            runSql(db, QStringLiteral("PRAGMA %1.user_version = %2").arg(schemaName).arg(version + 1));
        tx.commit();
    }
}

} // namespace

void upgradeYear(const QSqlDatabase& db, const QString& schemaName)
{
    upgrade(db, schemaName, {kYearV1, kYearV2, kYearV3, kYearV4});
    static_assert(kYearVersion == 4, "add the new step to upgradeYear");
}

void upgradeCommon(const QSqlDatabase& db, const QString& schemaName, int toVersion)
{
    upgrade(
        db, schemaName,
        QList<QStringList>{kCommonV1, kCommonV2, kCommonV3, kCommonV4, kCommonV5, kCommonV6, kCommonV7}.mid(
            0, toVersion));
    static_assert(kCommonVersion == 7, "add the new step to upgradeCommon");
}

QStringList yearTables()
{
    return {QStringLiteral("TableTamirat"), QStringLiteral("TablePrice"), QStringLiteral("Tablereport"),
            QStringLiteral("TableNemodar"), QStringLiteral("factor")};
}

QStringList commonTables()
{
    return {QStringLiteral("TableTamirkar"), QStringLiteral("TableSettings"), QStringLiteral("UsersAccount"),
            QStringLiteral("groups"), QStringLiteral("anbar")};
}

void pairYearWithCommon(const QSqlDatabase& db, const QString& yearSchema, const QString& fiscalYear)
{
    const QVariantMap year{{QStringLiteral("year"), fiscalYear}};
    runSql(db,
           QStringLiteral("INSERT INTO %1.year_owner (pair_id, fiscal_year)"
                          " SELECT pair_id, :year FROM common.shop_identity"
                          " WHERE NOT EXISTS (SELECT 1 FROM %1.year_owner)")
               .arg(yearSchema),
           year);
    runSql(db, QStringLiteral("UPDATE %1.year_owner SET fiscal_year = :year WHERE fiscal_year IS NULL").arg(yearSchema),
           year);
}

} // namespace schema
