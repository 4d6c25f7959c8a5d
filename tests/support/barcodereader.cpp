/*
 * Each image goes through a temporary PNG file to an external zbarimg process, whose standard
 * output is split into lines. The document overload renders pages and joins, in page order, what
 * the image overload returns.
 */
#include "barcodereader.h"

#include "print/reportrenderer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

namespace barcodereader {

QStringList decode(const QImage& picture)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    if (!picture.save(path, "PNG"))
        qFatal("cannot save %s", qPrintable(path));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // A zbarimg that cannot start and one that runs past 30 seconds both end here, and qFatal
    // aborts the whole test process.
    if (!zbar.waitForFinished(30000))
        qFatal("zbarimg did not run (package zbar-tools): %s", qPrintable(zbar.errorString()));
    // zbarimg exits with 4 when it found no symbol: that is an answer, not a failure.
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList decode(const report::Document& document, double dotsPerInch)
{
    QStringList found;
    for (const QImage& page : report::pageImages(document, dotsPerInch))
        found += decode(page);
    return found;
}

} // namespace barcodereader
