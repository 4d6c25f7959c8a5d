#include "scanner.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtTest>

namespace {

void strike(Qt::Key key, const QString& text)
{
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard focus");
    QTest::sendKeyEvent(QTest::Press, window, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, window, key, text, Qt::NoModifier);
}

} // namespace

void scanLabel(const QString& text, int msBetweenKeys)
{
    for (const QChar c : text) {
        // The key of a Latin digit or sign is its character; a Persian layout's digit key has none of its own.
        strike(c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c));
        if (msBetweenKeys > 0)
            QTest::qWait(msBetweenKeys);
    }
    strike(Qt::Key_Return, QStringLiteral("\r"));
}
