#include "app/programversion.h"
#include "core/solardate.h"
#include "testfiles.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

// The version is the release's solar date; the update check compares it as
// text with the server's, and the package's changelog dates the release.
class TestProgramVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isTheSolarDateOfARealDay();
    void changelogReleasesThisVersionOnThatDay();
};

namespace {

QString version()
{
    return QLatin1String(program::kVersion);
}

QString changelogPath()
{
    return qEnvironmentVariable("NURVEX_TEST_SOURCE_DIR") + QStringLiteral("/../packaging/changelog");
}

} // namespace

void TestProgramVersion::isTheSolarDateOfARealDay()
{
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$")).match(version()).hasMatch(),
             qPrintable(version()));
    QVERIFY2(solar::isValid(QString(version()).replace(QLatin1Char('.'), QLatin1Char('/'))),
             qPrintable(version()));
}

// A version without its changelog entry, or dated another day, would ship a
// package whose history and software-centre release disagree with the program.
void TestProgramVersion::changelogReleasesThisVersionOnThatDay()
{
    const QStringList lines = QString::fromUtf8(fileBytes(changelogPath())).split(QLatin1Char('\n'));
    const QRegularExpressionMatch head =
        QRegularExpression(QStringLiteral("^nurvex \\(([^)]+)\\) \\S+; urgency=\\w+$")).match(lines.first());
    QVERIFY2(head.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(head.captured(1), version());

    const qsizetype trailer = lines.indexOf(QRegularExpression(QStringLiteral("^ -- .+ <.+@.+>  .+$")));
    QVERIFY2(trailer > 0, "the newest entry has no signature line");
    const QDateTime released =
        QDateTime::fromString(lines[trailer].section(QStringLiteral(">  "), 1), Qt::RFC2822Date);
    QVERIFY2(released.isValid(), qPrintable(lines[trailer]));
    const std::optional<QDate> day =
        solar::toGregorian(QString(version()).replace(QLatin1Char('.'), QLatin1Char('/')));
    QVERIFY(day);
    QCOMPARE(released.date(), *day);
}

QTEST_GUILESS_MAIN(TestProgramVersion)
#include "tst_programversion.moc"
