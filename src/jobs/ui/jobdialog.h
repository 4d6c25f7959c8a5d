#pragma once

#include "jobs/stepchecks.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppContext;
class DescriptionEdit;
class EnterOrder;
class SolarDatePicker;
class QGridLayout;
class QLabel;
class QPushButton;

// The frame every job step dialog shares: right to left, no title-bar
// buttons, a form grid with the step's date ("SolarDatePicker1") and its
// description ("RichEdit1") above the save ("SpeedButton5") and cancel
// ("SpeedButton6") buttons. Closing it, by saving or cancelling, closes the
// modem link; a saved dialog closes as accepted so its opener reloads.
class JobDialog : public QDialog
{
    Q_OBJECT
public:
    JobDialog(AppContext& ctx, const QString& objectName, const QString& caption, QWidget* parent);

    QPushButton* saveButton() const { return m_save; }
    void done(int result) override;

public Q_SLOTS:
    virtual void save() = 0;

protected:
    void showEvent(QShowEvent* event) override;

    // The field that has the focus when the dialog opens.
    void setFirstField(QWidget* field) { m_first = field; }
    // The Enter order of the fields above the description; Enter in the last
    // one moves into the description, where Enter starts a line and F2 saves.
    EnterOrder* setEnterOrder(const QVector<QWidget*>& fields);
    // The date as the job holds it, or today for a step not recorded yet.
    void openOn(const QString& storedDate, const QString& storedDescription);
    // Adds "label" and its field at a cell pair of the form grid (column 0 is the right-hand pair).
    QLabel* addField(int row, int column, const QString& label, QWidget* field,
                     const QString& unit = QString());
    // The description across the whole width below the other fields.
    void addDescription(int row, const QString& label);
    // A line of information across the whole width, hidden until it has something to say.
    QLabel* addNote(int row, const char* name);
    // Shows the refusal's message and returns true when there is one; the
    // field it names has the focus afterwards, its text selected, so the
    // next keys replace the refused value.
    bool refused(const std::optional<Refusal>& refusal);

    AppContext& m_ctx;
    SolarDatePicker* const m_date;
    DescriptionEdit* const m_description;

private:
    QGridLayout* m_form;
    QPushButton* m_save;
    QWidget* m_first = nullptr;
};
