#pragma once

#include <QDialog>
#include <functional>

class QFormLayout;
class QPushButton;
struct AppContext;

// The frame of both warehouse dialogs: labelled fields above a save and a
// cancel button, no title text and no system buttons. The first field takes
// the focus at each showing.
class WarehouseDialog : public QDialog
{
    Q_OBJECT
public:
    QPushButton* saveButton() const { return m_save; }

protected:
    WarehouseDialog(AppContext& ctx, const QString& objectName, QWidget* parent);
    // Adds a field under its control name with its label.
    void addField(const QString& label, QWidget* field, const QString& objectName);
    virtual void save() = 0;
    // Runs `write`, which gives the Persian reason for a refusal or "" when it
    // wrote; closes as accepted only after a write, otherwise shows the reason.
    void saveWith(const std::function<QString()>& write);
    void showEvent(QShowEvent* event) override;

    AppContext& m_ctx;

private:
    QFormLayout* m_fields;
    QPushButton* m_save;
    QWidget* m_first = nullptr;
};
