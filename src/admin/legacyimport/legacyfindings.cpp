/*
 * Collects the oddities in an earlier version's rows as report lines while the import reads them.
 * commonRow stores the account ids and names that the later checks need, and endCommon compares
 * the names once all are known. Within a year, paymentRow sums what was paid per job, jobRow
 * compares each job with that sum, and endYear looks for payments without a job and clears the
 * year's state. The order therefore matters: common rows, endCommon, then for each year payments,
 * jobs and endYear.
 */
#include "admin/legacyimport/legacyfindings.h"

#include "core/solardate.h"

#include <QMap>

// An unknown column gives an invalid QVariant, so text() is then empty and id() is 0 instead of
// failing.
QVariant LegacyRow::value(const QString& column) const
{
    const int at = m_columns.value(column, -1);
    return at < 0 ? QVariant() : m_values.at(at);
}

namespace {

// Names typed with the Arabic yeh or kaf are the same name to a reader.
QString letterForms(QString name)
{
    // Arabic yeh and alef maksura become the Persian yeh, Arabic kaf the Persian one. The result
    // only serves as a key for comparing; reports show the name as it was typed.
    return name.replace(QChar(0x064a), QChar(0x06cc))
        .replace(QChar(0x0649), QChar(0x06cc))
        .replace(QChar(0x0643), QChar(0x06a9));
}

// The amount a money text shows, its sign and grouping aside; nullopt when it shows none.
std::optional<qint64> moneyTextAmount(QString text)
{
    // "-1,250" gives 1250, an empty text or a lone "-" gives 0, and "abc" gives nullopt.
    // checkMoneyText compares with the absolute amount, so dropping the sign here loses nothing.
    text.remove(QLatin1Char(','));
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 amount = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(amount) : std::nullopt;
}

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

} // namespace

void LegacyFindings::add(const QString& file, const QString& table, qint64 id, const QString& what)
{
    // The finding's text goes in last, because arg() would take a %1 inside a name from the old
    // file for a place marker.
    m_lines.append(QStringLiteral("%1، جدول %2، شناسه %3: %4").arg(file, table).arg(id).arg(what));
}

void LegacyFindings::commonRow(const QString& table, const LegacyRow& row)
{
    const QString file = QStringLiteral("database.mdb");
    if (table == QLatin1String("TableTamirkar")) {
        // checkAccount looks these ids up for every year, which is why they outlive endYear.
        m_accounts.insert(row.id());
        m_accountNames.append({row.id(), row.text(QStringLiteral("name"))});
        checkMoneyText(file, table, row, QStringLiteral("str_amount"), QStringLiteral("amount"));
    } else if (table == QLatin1String("groups")) {
        m_groupNames.append({row.id(), row.text(QStringLiteral("name"))});
    } else if (table == QLatin1String("anbar")) {
        checkMoneyText(file, table, row, QStringLiteral("st_price"), QStringLiteral("price"));
    }
}

void LegacyFindings::endCommon()
{
    checkLetterForms(QStringLiteral("TableTamirkar"), m_accountNames);
    checkLetterForms(QStringLiteral("groups"), m_groupNames);
}

// Names are grouped by their unified spelling, and within a group each row is reported once,
// against the first name spelled differently. If ids 1, 2 and 3 share a form and only 1 uses the
// Arabic letter, 1 is reported against 2, and 2 and 3 against 1. Identical names are no finding.
void LegacyFindings::checkLetterForms(const QString& table, const QList<QPair<qint64, QString>>& names)
{
    QMap<QString, QList<QPair<qint64, QString>>> byForm;
    for (const auto& name : names)
        byForm[letterForms(name.second)].append(name);
    for (const auto& same : std::as_const(byForm)) {
        for (const auto& name : same)
            for (const auto& other : same)
                if (other.second != name.second) {
                    add(QStringLiteral("database.mdb"), table, name.first,
                        QStringLiteral("نام %1 با نام %2 (شناسه %3) تنها در شکل حرف ی یا ک فرق دارد.")
                            .arg(quoted(name.second), quoted(other.second))
                            .arg(other.first));
                    break;
                }
    }
}

void LegacyFindings::paymentRow(const QString& file, const LegacyRow& row)
{
    const QString table = QStringLiteral("TablePrice");
    const qint64 job = row.value(QStringLiteral("id_tamirat")).toLongLong();
    // A job's first payment starts from 0, so payments of 200 and 100 leave 300 for jobRow to
    // subtract.
    m_paid[job] += row.value(QStringLiteral("price")).toLongLong();
    // Whether the job exists cannot be told yet, as the jobs are read after the payments; endYear
    // settles it.
    m_paymentJobs.append({row.id(), job});
    checkDate(file, table, row, QStringLiteral("ddate"), QStringLiteral("dd"));
    checkMoneyText(file, table, row, QStringLiteral("st_price"), QStringLiteral("price"));
    checkAccount(file, table, row);
}

void LegacyFindings::jobRow(const QString& file, const LegacyRow& row)
{
    const QString table = QStringLiteral("TableTamirat");
    m_jobs.insert(row.id());
    const QVariant price = row.value(QStringLiteral("price"));
    const QVariant remaining = row.value(QStringLiteral("mandeh"));
    // A row lacking either amount is not compared, since an absent value would read as 0.
    if (price.isValid() && remaining.isValid()) {
        // With a price of 500 and 300 paid, 200 must remain. A job without payments has 0 paid, so
        // its whole price must remain.
        const qint64 expected = price.toLongLong() - m_paid.value(row.id());
        if (remaining.toLongLong() != expected)
            add(file, table, row.id(),
                QStringLiteral(
                    "مانده (mandeh) %1 است، ولی مبلغ منهای پرداخت‌ها %2 "
                    "می‌شود.")
                    .arg(remaining.toLongLong())
                    .arg(expected));
    }
    // Each pair names a date's text column and the column holding its numeric key.
    for (const auto& [text, key] : {std::pair{"date_daryaft", "dd"}, std::pair{"date_tamir", "dt"},
                                    std::pair{"date_bargasht", "db"}, std::pair{"date_tahvil", "dtv"}})
        checkDate(file, table, row, QLatin1String(text), QLatin1String(key));
    for (const auto& [text, money] : {std::pair{"st_price", "price"}, std::pair{"st_hazineh", "hazineh"},
                                      std::pair{"st_mandeh", "mandeh"}})
        checkMoneyText(file, table, row, QLatin1String(text), QLatin1String(money));
    checkAccount(file, table, row);
}

void LegacyFindings::endYear(const QString& file)
{
    for (const auto& [payment, job] : std::as_const(m_paymentJobs))
        if (!m_jobs.contains(job))
            add(file, QStringLiteral("TablePrice"), payment,
                QStringLiteral(
                    "به کار با شناسه %1 اشاره می‌کند که در این سال "
                    "نیست.")
                    .arg(job));
    // These belong to one year only: kept on, a job of this year could hide a payment without a
    // job in the next.
    m_paid.clear();
    m_paymentJobs.clear();
    m_jobs.clear();
}

void LegacyFindings::checkDate(const QString& file, const QString& table, const LegacyRow& row,
                               const QString& textColumn, const QString& keyColumn)
{
    const QString text = row.text(textColumn);
    // No text means no date was entered, and the key is then not looked at.
    if (text.isEmpty())
        return;
    const std::optional<qint64> key = solar::dateKey(text);
    if (!key) {
        add(file, table, row.id(),
            QStringLiteral("%1 مقدار %2 را دارد که تاریخ نیست.").arg(textColumn, quoted(text)));
        return;
    }
    // A missing key reads as 0 and so differs from the key of a real date.
    const qint64 stored = row.value(keyColumn).toLongLong();
    if (stored != *key)
        add(file, table, row.id(),
            QStringLiteral("کلید تاریخ %1 برابر %2 است، ولی %3 تاریخ %4 را دارد.")
                .arg(keyColumn)
                .arg(stored)
                .arg(textColumn, quoted(text)));
}

void LegacyFindings::checkMoneyText(const QString& file, const QString& table, const LegacyRow& row,
                                    const QString& textColumn, const QString& moneyColumn)
{
    const QVariant text = row.value(textColumn);
    const QVariant money = row.value(moneyColumn);
    // Neither column filled is agreement. With only the text missing, it counts as 0: an amount of
    // 0 passes, 500 is reported.
    if (!text.isValid() && !money.isValid())
        return;
    const std::optional<qint64> shown = moneyTextAmount(text.toString());
    // The sign is ignored on both sides, so "1,500" agrees with -1500.
    if (!shown || *shown != qAbs(money.toLongLong()))
        add(file, table, row.id(),
            QStringLiteral("متن مبلغ %1 برابر %2 است، ولی %3 برابر %4 است.")
                .arg(textColumn, quoted(text.toString()), moneyColumn)
                .arg(money.toLongLong()));
}

void LegacyFindings::checkAccount(const QString& file, const QString& table, const LegacyRow& row)
{
    const QString account = row.text(QStringLiteral("tamirkar_id")).trimmed();
    // A blank means the row names no account. A text that is not a number reads as 0 and is
    // reported unless an account has that id.
    if (!account.isEmpty() && !m_accounts.contains(account.toLongLong()))
        add(file, table, row.id(),
            QStringLiteral("tamirkar_id برابر %1 است که مشتری ثابتی با آن شناسه نیست.").arg(quoted(account)));
}
