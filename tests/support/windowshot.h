#pragma once

#include "print/reportrenderer.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

// Saves a picture of `window` as <name>.png into the folder named by the
// environment variable NURVEX_WINDOW_SHOTS, so a person can look at the
// screens of a walk; does nothing when it is not set.
inline void saveWindowShot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("NURVEX_WINDOW_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The same for a document: <name>.pdf and its pages as <name>.png at `dotsPerInch`.
inline void saveDocumentShots(const report::Document& document, const QString& name, double dotsPerInch)
{
    const QString folder = qEnvironmentVariable("NURVEX_WINDOW_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    report::writePdf(document, QDir(folder).filePath(name + QStringLiteral(".pdf")));
    report::writeImagePages(document, QDir(folder).filePath(name + QStringLiteral(".png")), "PNG", dotsPerInch);
}
