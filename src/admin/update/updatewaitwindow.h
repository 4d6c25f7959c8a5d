#pragma once

#include <QWidget>

// The borderless notice in the middle of the screen while the update downloads and extracts.
class UpdateWaitWindow : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateWaitWindow(QWidget* parent = nullptr);

    // Shows and paints the notice at once: the download that follows takes no input.
    void showNow();
};
