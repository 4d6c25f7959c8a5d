#pragma once

#include "print/pagedpreview.h"
#include "print/reportlayout.h"

#include <functional>
#include <memory>

class QWidget;
class Messages;

namespace report {

// Shows a prepared document; the screens hold one so that tests can take the
// document instead of opening a window.
class Preview
{
public:
    virtual ~Preview() = default;
    // Blocks until the user closes the preview. `zoomPercent` is the first zoom shown.
    virtual void show(const Document& document, int zoomPercent, QWidget* parent) = 0;
};

// Asks where to save an export; an empty answer cancels it.
using SavePathChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

// The print preview window: paging and printing from its toolbar, plus an
// export menu with the document's file formats.
class PrintPreview final : public Preview
{
public:
    // Without a chooser the exports ask through the standard save dialog.
    explicit PrintPreview(Messages& messages, SavePathChooser choosePath = {});
    void show(const Document& document, int zoomPercent, QWidget* parent) override;

    // The window that show() runs modally, built afresh with its own copy of
    // the document and its own printer, not yet shown.
    std::unique_ptr<PagedPreview> open(const Document& document, int zoomPercent, QWidget* parent) const;

private:
    Messages& m_messages;
    SavePathChooser m_choosePath;
};

} // namespace report
