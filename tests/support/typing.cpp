/*
 * Drives widgets with key events that are delivered synchronously, so each key is handled before
 * the next one is sent.
 */
#include "typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

void typeKeys(QWidget* field, const QString& keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b')) {
            QTest::keyClick(field, Qt::Key_Backspace);
            continue;
        }
        // Key code 0 leaves the text as the only thing that tells which character was typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

QStringList tabStops(int count)
{
    QStringList reached;
    for (int i = 0; i < count && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Read after the press, so the starting widget is not the first entry. The list stays
        // shorter than `count` when no widget has the focus at the start of a round.
        reached << QApplication::focusWidget()->objectName();
    }
    return reached;
}
