#pragma once

#include <QString>

class QWidget;

// Long report preparation runs on the interface thread; its only sign of life
// is the window caption, which is repainted here every `every`-th step
// (and on the last) without taking any user input meanwhile.
void showProgress(QWidget* window, const QString& prefix, int done, int total, int every = 1);
