#pragma once

#include <QWidget>

// The small borderless notice shown while the program updates itself; the
// caller shows it before the long work and closes it afterwards.
class PleaseWait : public QWidget
{
    Q_OBJECT
public:
    explicit PleaseWait(QWidget* parent = nullptr);

    // Shows the notice in the middle of the screen and paints it at once, so it
    // is visible even while the caller then blocks the event loop.
    void showNow();
};
