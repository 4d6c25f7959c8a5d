#include "app/grid/valuerows.h"
#include "app/messages.h"
#include "core/bidi.h"
#include "jobs/joblistmodel.h"
#include "print/tabularlayout.h"
#include "reports/work/workreport.h"
#include "reports/work/workrowsmodel.h"
#include "shoprows.h"
#include "testenv.h"
#include "data/recordrows.h"

#include <QApplication>
#include <QGlyphRun>
#include <QSqlQuery>
#include <QTextLayout>
#include <QtTest>
#include <optional>

// A Latin name such as "Nour Co." shown in a right-to-left cell: its period
// must stay after "Co", where its writer put it, not before "Nour".
class TestLatinNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void latinWordsReadLeftToRight_data();
    void latinWordsReadLeftToRight();
    void gridsAndPrintKeepThePeriod_data();
    void gridsAndPrintKeepThePeriod();
};

namespace {

bool directionMark(QChar c)
{
    return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) ||
           (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
}

// Where the glyph of the character at `index` stands on the line, from the left.
std::optional<double> glyphLeft(const QTextLine& line, int index)
{
    const QList<QGlyphRun> runs = line.glyphRuns(index, 1);
    if (runs.isEmpty() || runs.first().positions().isEmpty())
        return std::nullopt;
    return runs.first().positions().first().x();
}

// True when the characters of `run`, found in `shown` in that order, stand
// from left to right once `shown` is laid out as a right-to-left line.
bool readsLeftToRight(const QString& shown, const QString& run)
{
    QTextLayout layout(shown, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(4000);
    layout.endLayout();
    int at = int(shown.indexOf(run.front()));
    if (at < 0)
        return false;
    double previous = -1;
    for (const QChar c : run) {
        while (at < shown.size() && directionMark(shown.at(at)))
            ++at;
        if (at >= shown.size() || shown.at(at) != c)
            return false;
        const std::optional<double> x = glyphLeft(line, at);
        if (!x || *x <= previous)
            return false;
        previous = *x;
        ++at;
    }
    return true;
}

// One account customer named `name` and one job of it, received on 1403/08/15.
void addNamed(TestEnv& env, const QString& name)
{
    env.exec(QStringLiteral("insert into TableTamirkar(name, phone1, phone2, amount, str_amount)"
                            " values (:name, '', '', 0, '0')"),
             {{"name", name}});
    addJob(env, {{"code", 7}, {"customer", "کاوه"}, {"tamirkar_name", name}, {"dd", 14030815}});
}

// The printed cell of the first row that holds the name.
QString nameCell(const report::Document& document)
{
    for (const report::Element& element : document.row(0).elements)
        if (element.text.contains(QLatin1String("Co")))
            return element.text;
    return QString();
}

// The text the given grid or printed table shows for the account customer's name.
QString shownBy(const QString& where, TestEnv& env)
{
    QSqlQuery named = env.exec(QStringLiteral("select name from TableTamirkar"));
    named.next();
    const QString name = named.value(0).toString();
    if (where == QLatin1String("register")) {
        JobListModel model(env.db);
        QSqlQuery id = env.exec(QStringLiteral("select id from TableTamirat"));
        id.next();
        model.show(QVector<qint64>{id.value(0).toLongLong()});
        return model.index(0, 5).data().toString();
    }
    const auto rows =
        workreport::read(env.sql(), {0, "14030801", "14030830", workreport::kAllStatuses, "", "", ""});
    if (where == QLatin1String("work report")) {
        WorkRowsModel model(nullptr);
        model.setRows(*rows);
        return model.index(0, workreport::Account).data().toString();
    }
    if (where == QLatin1String("work report print")) {
        // The printed name cell holds the account customer, then the walk-in customer.
        return nameCell(workreport::document(*rows, {}));
    }
    if (where == QLatin1String("printed table")) {
        report::TabularLayout layout;
        layout.columns = {{10, QStringLiteral("ردیف"), 10}, {60, QStringLiteral("نام مشتری"), 10}};
        return nameCell(report::tabularDocument(layout, QVector<QStringList>{{name}}));
    }
    if (where == QLatin1String("delete question")) {
        ScriptedMessages messages;
        messages.answers = {false};
        confirmDelete(messages, QStringLiteral("مشتری ثابت ") + name);
        return messages.asked.value(0);
    }
    if (where == QLatin1String("account customers")) {
        RecordRows accounts({{"name", QStringLiteral("نام مشتری")}});
        QSqlQuery query = env.exec(QStringLiteral("select name from TableTamirkar"));
        accounts.load(query);
        return accounts.index(0, 0).data().toString();
    }
    // Rows a screen builds from a service's answer, as the users list and the SMS log do.
    ValueRows screenRows({{"name", QStringLiteral("نام")}}, nullptr);
    screenRows.setRows({{name}});
    return screenRows.index(0, 0).data().toString();
}

} // namespace

void TestLatinNames::latinWordsReadLeftToRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("run");
    QTest::newRow("Latin name") << "Nour Co."
                                << "Nour Co.";
    QTest::newRow("Persian, then Latin") << "شرکت Nour Co."
                                         << "Nour Co.";
    QTest::newRow("Latin, then Persian") << "Nour Co. کاوه"
                                         << "Nour Co.";
    QTest::newRow("brackets") << "کاوه (Nour Co.)"
                              << "(Nour Co.)";
    QTest::newRow("digits first") << "2 Brothers."
                                  << "2 Brothers.";
    QTest::newRow("model and question") << "گوشی iPhone 13 Pro?"
                                        << "iPhone 13 Pro?";
    QTest::newRow("two Latin runs") << "Nour Co. و Sina Ltd."
                                    << "Sina Ltd.";
}

void TestLatinNames::latinWordsReadLeftToRight()
{
    QFETCH(QString, text);
    QFETCH(QString, run);
    QVERIFY2(!readsLeftToRight(text, run), "the case shows nothing when the plain text already reads right");
    QVERIFY(readsLeftToRight(bidi::latinRuns(text), run));
    // Persian text, and text already arranged, are left alone.
    QCOMPARE(bidi::latinRuns(QStringLiteral("کاوه یزدانی ۱۲")), QStringLiteral("کاوه یزدانی ۱۲"));
    const QString arranged = bidi::leftToRight(text);
    QCOMPARE(bidi::latinRuns(arranged), arranged);
}

void TestLatinNames::gridsAndPrintKeepThePeriod_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    for (const char* where : {"register", "work report", "work report print", "printed table",
                              "delete question", "account customers", "screen rows"}) {
        QTest::addRow("%s, Latin", where) << where << "Nour Co.";
        QTest::addRow("%s, mixed", where) << where << "شرکت Nour Co.";
    }
}

void TestLatinNames::gridsAndPrintKeepThePeriod()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    TestEnv env;
    addNamed(env, name);
    const QString shown = shownBy(where, env);
    QVERIFY2(readsLeftToRight(shown, QStringLiteral("Nour Co.")), qPrintable(shown));
}

QTEST_MAIN(TestLatinNames)
#include "tst_latinnames.moc"
