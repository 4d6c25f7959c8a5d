#pragma once

#include <QString>

class QDialog;
class QLabel;
class QToolButton;
class QWidget;

// Pieces shared by the screens of the payments and account customers.
namespace accountsui {

// A button of a screen's button row; `icon` names a picture of this
// subsystem ("add", "wallet"), empty for a caption-only button.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& icon = QString(), const QString& hint = QString());

QLabel* label(QWidget* parent, const char* name, const QString& text);

// Frames a dialog of this subsystem: right to left, with the given title
// buttons; the top widget's objectName is its instance name.
enum class TitleButtons { None, CloseOnly };
void frame(QDialog& dialog, const char* name, const QString& title, TitleButtons buttons);
// For a dialog that moves money and closes only through its own buttons:
// Escape does nothing, instead of silently meaning "cancel". Returns the hint
// that says so, for the caller to place under those buttons.
QLabel* closeOnlyByButtons(QDialog& dialog);

} // namespace accountsui
