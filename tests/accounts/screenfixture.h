#pragma once

#include <QToolButton>
#include <QtTest>

// Finding and working the controls of a screen under test.
namespace fixture {

inline QToolButton* button(QWidget* form, const char* name)
{
    auto* found = form->findChild<QToolButton*>(QLatin1String(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

// Types text key by key, as the keyboard would (also Persian letters).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace fixture
