#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// The shop's regular customers who keep a wallet are "مشتری ثابت" on every
// screen, message and printed page, and in the package's own texts; a clerk
// who meets another name for them takes it for another kind of customer.
// The word "تعمیرکار" stays where the program's first texts already used it.
class TestAccountName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noOtherName_data();
    void noOtherName();

private:
    QStringList m_files;
};

void TestAccountName::initTestCase()
{
    const QDir root(qEnvironmentVariable("NURVEX_TEST_SOURCE_DIR") + QStringLiteral("/.."));
    for (const char* folder : {"src", "packaging"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            m_files << it.next();
    }
    QVERIFY2(m_files.size() > 100, qPrintable(root.absolutePath()));
}

void TestAccountName::noOtherName_data()
{
    QTest::addColumn<QString>("otherName");
    // Written with a space, a zero-width non-joiner or together, as Persian typists do.
    for (const char* stem :
         {"حساب دار", "حساب‌دار", "حسابدار", "دائم", "دائمی", "اعتباری", "همکار"}) {
        QTest::addRow("مشتری %s", stem) << QStringLiteral("مشتری ") + QString::fromUtf8(stem);
        QTest::addRow("مشتریان %s", stem) << QStringLiteral("مشتریان ") + QString::fromUtf8(stem);
    }
    QTest::newRow("طرف حساب") << QStringLiteral("طرف حساب");
}

void TestAccountName::noOtherName()
{
    QFETCH(QString, otherName);
    QStringList found;
    for (const QString& path : std::as_const(m_files)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(otherName))
            found << QFileInfo(path).fileName();
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestAccountName)
#include "tst_accountname.moc"
