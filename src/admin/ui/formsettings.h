#pragma once

#include "admin/ui/settingseditor.h"

#include <QDialog>

class DigitEdit;
class PersianEdit;
class PickList;
class QCheckBox;
class QPushButton;

// The shop settings dialog: one row shown at each showing, saved by "ذخیره".
class FormSettings : public QDialog
{
    Q_OBJECT
public:
    FormSettings(AppContext& ctx, QWidget* parent);

    // The speeds offered, in bits per second.
    static QStringList speeds();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    // A printer that is not installed here any more is still shown, and kept.
    void loadLabels();
    void save();
    ShopSettings typed() const;

    AppContext& m_ctx;
    SettingsEditor m_editor;
    PersianEdit* m_company;
    DigitEdit* m_modemNumber;
    PickList* m_port;
    PickList* m_speed;
    DigitEdit* m_card;
    PersianEdit* m_cardHolder;
    PersianEdit* m_message;
    PersianEdit* m_address;
    QCheckBox* m_answer;
    PickList* m_labelSize;
    PickList* m_labelPrinter;
    QCheckBox* m_labelAfterIntake;
    QCheckBox* m_persianDigits;
    QPushButton* m_save;
};
