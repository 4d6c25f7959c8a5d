#pragma once

#include <QDialog>

struct AppContext;
class SolarDatePicker;

namespace report {
class Preview;
}

// Asks for the day or the days of a cash-up, then previews it: print, PDF
// and the other exports are in the preview.
class FormSandogh : public QDialog
{
    Q_OBJECT
public:
    FormSandogh(AppContext& ctx, report::Preview& preview, QWidget* parent = nullptr);

    // Both dates start as today: the usual cash-up is today's.
    void prepare();
    void showReport();
    SolarDatePicker* fromPicker() const { return m_from; }
    SolarDatePicker* toPicker() const { return m_to; }

private:
    AppContext& m_ctx;
    report::Preview& m_preview;
    SolarDatePicker* m_from;
    SolarDatePicker* m_to;
};
