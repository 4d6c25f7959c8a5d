/*
 * Checks the include lines of the program's sources against a table of layers. Each data row names
 * one layer, the layers it may include and the Qt modules it may use; the test then walks the
 * whole source tree, keeps the files of that layer and collects every breach before failing once
 * with the full list. Paths decide the layer, both for the including file and for the included
 * header, through the same function. initTestCase must find the source folder first, since all
 * rows read it.
 */
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QtTest>

// Every source file of the program includes only what its layer may use:
// core (Qt Core) → data (and Qt Sql) → print, the report engine → the shop's
// rules (no widgets) → screens (app/ and each subsystem's ui/) → main.cpp.
class TestLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void includesFollowTheLayers_data();
    void includesFollowTheLayers();

private:
    // Absolute path of src/, set once by initTestCase and read by every row.
    QString m_src;
};

namespace {

// The layer of a file or folder of src/, by its path relative to src/.
QString layerOf(const QString& path)
{
    // The order of the checks matters: core, data and print win by their top folder, even for a
    // path with /ui/ in it. What no check claims is a rule file, so warehouse/groupsservice.h
    // gives "rules" and warehouse/ui/grouplist.h gives "screens".
    const QString top = path.section(QLatin1Char('/'), 0, 0);
    if (top == QLatin1String("core") || top == QLatin1String("data") || top == QLatin1String("print"))
        return top;
    if (path == QLatin1String("main.cpp"))
        return QStringLiteral("main");
    if (top == QLatin1String("app") || path.contains(QLatin1String("/ui/")) ||
        path.endsWith(QLatin1String("/ui")))
        return QStringLiteral("screens");
    return QStringLiteral("rules");
}

// The Qt module whose headers hold `header` (<QWidget> → "QtWidgets"); empty for another library's.
QString qtModuleOf(const QString& header)
{
    static const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    if (!header.startsWith(QLatin1Char('Q')))
        return QString();
    // A header written with its module names it directly: <QtSql/QSqlQuery> gives "QtSql" without
    // a look at the disk.
    if (header.contains(QLatin1Char('/')))
        return header.section(QLatin1Char('/'), 0, 0);
    // The module is found by looking for the header file in each module's folder of the installed
    // Qt; the first hit wins.
    for (const char* module : {"QtCore", "QtSql", "QtGui", "QtWidgets", "QtPrintSupport", "QtCharts",
                               "QtNetwork", "QtSerialPort", "QtSvg", "QtTest"})
        if (QFileInfo::exists(headers + QLatin1Char('/') + QLatin1String(module) + QLatin1Char('/') + header))
            return QLatin1String(module);
    // This text stands in no row's module list, so an unrecognised Qt header fails each layer
    // whose modules are restricted.
    return QStringLiteral("unknown Qt header");
}

} // namespace

void TestLayers::initTestCase()
{
    m_src = QDir(qEnvironmentVariable("NURVEX_TEST_SOURCE_DIR") + QStringLiteral("/../src")).absolutePath();
    // When this fails, Qt Test skips the rows, and the message shows the path that was tried.
    QVERIFY2(QFileInfo::exists(m_src + QStringLiteral("/main.cpp")), qPrintable(m_src));
}

void TestLayers::includesFollowTheLayers_data()
{
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QStringList>("mayInclude");
    QTest::addColumn<QStringList>("qtModules");
    // The print layer may use widgets and charts but not QtSql; the rules get QtSql but neither
    // widgets nor charts.
    const QStringList engineQt{"QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtCharts", "QtSvg"};
    const QStringList rulesQt{"QtCore",    "QtSql",        "QtGui", "QtPrintSupport",
                              "QtNetwork", "QtSerialPort", "QtSvg"};
    QTest::newRow("core") << "core" << QStringList{"core"} << QStringList{"QtCore"};
    QTest::newRow("data") << "data" << QStringList{"core", "data"} << QStringList{"QtCore", "QtSql"};
    QTest::newRow("print") << "print" << QStringList{"core", "print"} << engineQt;
    QTest::newRow("rules") << "rules" << QStringList{"core", "data", "print", "rules"} << rulesQt;
    // An empty module list means that any Qt module is allowed, not that none is.
    QTest::newRow("screens") << "screens" << QStringList{"core", "data", "print", "rules", "screens"}
                             << QStringList();
    QTest::newRow("main") << "main" << QStringList{"core", "data", "print", "rules", "screens"}
                          << QStringList();
}

void TestLayers::includesFollowTheLayers()
{
    QFETCH(QString, layer);
    QFETCH(QStringList, mayInclude);
    QFETCH(QStringList, qtModules);
    // Capture 1 is the opening quote or angle bracket, capture 2 the header name. The multiline
    // option lets ^ match at each line instead of only at the start of the file.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QStringList wrong;
    int files = 0;
    QDirIterator it(m_src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(m_src).relativeFilePath(it.next());
        if (layerOf(path) != layer)
            continue;
        ++files;
        QFile file(it.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            const QString header = found.captured(2);
            const bool quoted = found.captured(1) == QLatin1String("\"");
            // A quoted name is one of the program's own files (the generated version header is the shell's).
            const bool own = quoted && header.contains(QLatin1Char('/'));
            if (own && !mayInclude.contains(layerOf(header)))
                wrong << path + QStringLiteral(" includes ") + header;
            // Only names in angle brackets are looked up as Qt headers. Other libraries give an
            // empty module and pass, as <stdexcept> does.
            const QString module = quoted ? QString() : qtModuleOf(header);
            if (!qtModules.isEmpty() && !module.isEmpty() && !qtModules.contains(module))
                wrong << path + QStringLiteral(" includes <") + header + QStringLiteral("> of ") + module;
        }
    }
    // Without this a renamed folder would leave a row with no files, and the row would pass having
    // checked nothing.
    QVERIFY2(files > 0, qPrintable(QStringLiteral("no file in the layer ") + layer));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLayers)
#include "tst_layers.moc"
