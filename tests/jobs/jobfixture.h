#pragma once

#include "data/sql.h"
#include "enginedetails.h"
#include "jobs/joblistmodel.h"
#include "jobs/ui/jobregister.h"
#include "modaldriver.h"
#include "shoprows.h"
#include "testenv.h"
#include "windowshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QVariantMap>

inline QVariant jobColumn(TestEnv& env, const QString& id, const QString& column)
{
    return scalar(env.sql(), QStringLiteral("select %1 from TableTamirat where id=:id").arg(column),
                  {{"id", id}});
}

inline qint64 paymentCount(TestEnv& env, const QString& jobId)
{
    return scalar(env.sql(), QStringLiteral("select count(*) from TablePrice where id_tamirat=:id"),
                  {{"id", jobId}})
        .toLongLong();
}

// Types into a control of a dialog as a user would set it.
inline void setField(QWidget& dialog, const char* name, const QString& text)
{
    QWidget* field = dialog.findChild<QWidget*>(QLatin1String(name));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setEditText(text);
}

inline QString fieldText(QWidget& dialog, const char* name)
{
    QWidget* field = dialog.findChild<QWidget*>(QLatin1String(name));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(field))
        return label->isVisibleTo(&dialog) ? label->text() : QString();
    return QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

inline void click(QWidget& dialog, const char* button)
{
    dialog.findChild<QAbstractButton*>(QLatin1String(button))->click();
}

// A test environment whose user holds every right, as the shop's administrator does.
struct JobEnv : TestEnv
{
    JobEnv() { state.Rights.fill(true); }
};

// What happened when a register button opened a job dialog.
struct StepRun
{
    bool opened = false;
    int result = QDialog::Rejected;
    bool closed = false;            // false: the dialog stayed open after save
    QMap<QString, QString> opening; // the fields as the dialog opened
    QString focused;                // the field with the focus after save
    bool retyping = false;          // that field's whole text selected, to be typed again
};

using FieldValues = QList<QPair<const char*, QString>>;

// The dialog a button of the register opens; nullptr for one that opens none.
inline const char* dialogOf(const QString& button)
{
    static const QMap<QString, const char*> dialogs{{"SpeedButton1", "FormAddTT"},
                                                    {"SpeedButton2", "FormAddTT"},
                                                    {"SpeedButton3", "FormDescr_tamir"},
                                                    {"SpeedButton5", "FormTahvil"},
                                                    {"SpeedButton7", "FormDescr_bargasht"}};
    return dialogs.value(button, nullptr);
}

// Opens a register on the env's jobs, selects `row`, presses `button` and, in
// the dialog it opens, types `fields` and presses save; a dialog that stays
// open is then closed, as a clerk who gives up would.
inline StepRun runStep(JobEnv& env, const char* button, const FieldValues& fields, int row = 0)
{
    StepRun run;
    ModalDriver driver;
    driver.expect(QLatin1String(dialogOf(QLatin1String(button))), [&](QDialog& dialog) {
        run.opened = true;
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "ComboBox1", "SolarDatePicker1",
                                 "RichEdit1", "PaidLine"})
            run.opening.insert(QLatin1String(name), fieldText(dialog, name));
        for (const auto& [name, text] : fields)
            setField(dialog, name, text);
        saveWindowShot(dialog, dialog.objectName());
        // As a clerk saves: from the description, by F2.
        dialog.findChild<QWidget*>("RichEdit1")->setFocus();
        click(dialog, "SpeedButton5");
        run.closed = !dialog.isVisible();
        run.focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        if (auto* line = qobject_cast<QLineEdit*>(dialog.focusWidget()))
            run.retyping = line->selectedText() == line->text();
        run.result = dialog.result();
        if (!run.closed)
            dialog.reject();
    });
    JobRegister reg(env.ctx);
    reg.show();
    reg.findChild<QAbstractItemView*>("DBGrid1")->setCurrentIndex(reg.jobs()->index(row, 0));
    click(reg, button);
    return run;
}
