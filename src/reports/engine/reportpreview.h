#pragma once

#include "reports/engine/reportlayout.h"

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

// The print preview window: print and page setup from its toolbar, plus
// saving as PDF, PNG pages and (for tables) a "؛"-separated spreadsheet file.
class PrintPreview final : public Preview
{
public:
    explicit PrintPreview(Messages& messages) : m_messages(messages) {}
    void show(const Document& document, int zoomPercent, QWidget* parent) override;

private:
    Messages& m_messages;
};

} // namespace report
