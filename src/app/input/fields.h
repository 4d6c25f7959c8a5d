#pragma once

#include "app/input/keyboardlayout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// The field kinds every dialog is built from. Each keeps its own typing rules,
// so a screen only chooses the kind of each control.

// Free text typed on a given keyboard layout (switched when the field is entered).
class TextEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextEdit(keyboard::Layout layout, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    keyboard::Layout m_layout;
};

class PersianEdit : public TextEdit
{
    Q_OBJECT
public:
    explicit PersianEdit(QWidget* parent = nullptr) : TextEdit(keyboard::Layout::Persian, parent) {}
};

class LatinEdit : public TextEdit
{
    Q_OBJECT
public:
    explicit LatinEdit(QWidget* parent = nullptr) : TextEdit(keyboard::Layout::English, parent) {}
};

// Digits 0-9 (Persian digits are taken as 0-9), "%" and "'"; other typed
// characters are discarded. Codes, phone numbers, counts.
class DigitEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DigitEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    virtual bool accepts(QChar c) const;
};

// Amounts in toman: digit filter plus live grouping in threes.
class MoneyEdit : public DigitEdit
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);
    // The parsed amount (empty = 0); nullopt when the text is not a whole number.
    std::optional<qint64> amount() const;

private:
    void regroup();
    bool m_regrouping = false;
};

// A solar date "yyyy/mm/dd" or empty, typed with the date filter or picked
// from a popup solar calendar; shows today unless told otherwise.
class SolarDatePicker : public DigitEdit
{
    Q_OBJECT
public:
    explicit SolarDatePicker(QWidget* parent = nullptr);
    // True when the text names a real day of the solar calendar.
    bool hasValidDate() const;
    // Also opened by Alt+Down or F4.
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool accepts(QChar c) const override;
};

// A drop-down of fixed items: typed characters are discarded, arrows and mouse choose.
class PickList : public QComboBox
{
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down of names that also takes typing, on the Persian layout.
class NameList : public QComboBox
{
    Q_OBJECT
public:
    explicit NameList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A multi-line description on the Persian layout: Enter starts a new line and
// releasing F2 asks the dialog to save.
class DescriptionEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DescriptionEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    void saveRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// Puts the cursor back in a refused field with its text selected, so the
// clerk retypes the value at once.
void retype(QLineEdit* field);

// A list's search box: Escape first empties it, as if the clerk had deleted
// the text (the list shows everything again); only an empty box lets Escape
// close the window.
void clearsOnEscape(QLineEdit* search);
