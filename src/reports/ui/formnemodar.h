#pragma once

#include <QDialog>
#include <memory>

struct AppContext;
class PickList;

namespace report {
class Preview;
}

// Choice of the chart's period and of net or gross takings; builds the bars and previews the chart.
class FormNemodar : public QDialog
{
    Q_OBJECT
public:
    // `profitChoice` outlives the dialog, so the net/gross choice stays for the whole run.
    FormNemodar(AppContext& ctx, int& profitChoice, QWidget* parent = nullptr);
    ~FormNemodar() override;

    void setPreview(report::Preview* preview) { m_preview = preview; }

public Q_SLOTS:
    void Bitbtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    AppContext& m_ctx;
    int& m_profitChoice;
    PickList* m_period;
    PickList* m_profit;
    std::unique_ptr<report::Preview> m_ownPreview;
    report::Preview* m_preview;
};
