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

} // namespace fixture
