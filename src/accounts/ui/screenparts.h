#pragma once

#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QToolButton;
class QWidget;
struct AppContext;

// Pieces shared by the screens of the payments and account customers.
namespace accountsui {

// Shows a dialog opened from a list. The program runs it modally; tests put
// in a runner that drives it without a nested event loop.
using DialogRunner = std::function<void(QDialog&)>;
DialogRunner modal();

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

// Runs one step of database work. When a statement fails, the step's
// transaction has rolled back: the user is told and false comes back.
bool guarded(AppContext& ctx, const std::function<void()>& step);
// The same for a step that only reads: the user is told the reading failed.
bool guardedRead(AppContext& ctx, const std::function<void()>& step);

inline const QString kSaveFailed =
    QStringLiteral("خطا در ذخیره اطلاعات؛ هیچ تغییری ثبت نشد. لطفا دوباره تلاش کنید");
inline const QString kReadFailed = QStringLiteral("خطا در خواندن اطلاعات؛ لطفا دوباره تلاش کنید");

} // namespace accountsui
