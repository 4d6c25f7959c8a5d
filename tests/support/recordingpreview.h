#pragma once

#include "reports/ui/reportpreview.h"

#include <QList>

// Takes each previewed document instead of opening a window; `onShow` lets a
// test look at the screen while the preview would be open.
class RecordingPreview final : public report::Preview
{
public:
    void show(const report::Document& document, int zoomPercent, QWidget* parent) override
    {
        documents << document;
        zooms << zoomPercent;
        parents << parent;
        if (onShow)
            onShow();
    }

    QList<report::Document> documents;
    QList<int> zooms;
    QList<QWidget*> parents;
    std::function<void()> onShow;
};
