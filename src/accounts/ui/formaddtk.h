#pragma once

#include <QDialog>

class DigitEdit;
class PersianEdit;
struct AppContext;

// Adds an account customer (EditMode 1) or edits the one in SelectedId,
// opened under EditedAccountName (EditMode 2).
class FormAddTK : public QDialog
{
    Q_OBJECT
public:
    FormAddTK(AppContext& ctx, QWidget* parent);

    void fill(const QString& name, const QString& phone1, const QString& phone2);
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    PersianEdit* m_name;
    DigitEdit* m_mobile;
    DigitEdit* m_phone;
};
