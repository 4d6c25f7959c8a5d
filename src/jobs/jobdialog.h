#pragma once

#include <QDialog>
#include <functional>
#include <optional>

struct AppContext;
class QGridLayout;
class QLabel;
class QPushButton;

// The frame every job step dialog shares: right to left, no title-bar
// buttons, a form grid above the save ("SpeedButton5") and cancel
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
    // Adds "label" and its field at a cell pair of the form grid (column 0 is the right-hand pair).
    QLabel* addField(int row, int column, const QString& label, QWidget* field, const QString& unit = QString());
    // A field across the whole width below the others.
    void addWide(int row, const QString& label, QWidget* field);
    // Shows the message and returns true when there is one.
    bool refused(const std::optional<QString>& message);
    // Runs one step's writes; a database failure is shown and reported as false,
    // the transaction having left nothing behind.
    bool written(const std::function<void()>& write);

    AppContext& m_ctx;

private:
    QGridLayout* m_form;
    QPushButton* m_save;
};
