#pragma once

#include <QString>

class QSize;
class QToolButton;
class QWidget;

// A button with one of the program's pictures and its text beside it.
QToolButton* pictureButton(const QString& name, const QString& text, const QString& icon, const QSize& iconSize,
                           QWidget* parent);
