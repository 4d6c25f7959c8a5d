#pragma once

#include <QString>

// Texts the login and the first-run dialog show.
namespace login {

inline const QString kEnterUserName = QStringLiteral("لطفا نام کاربر را وارد نمایید");
inline const QString kEnterPassword = QStringLiteral("لطفا کلمه عبور را وارد نمایید");
inline const QString kWrongUserOrPassword = QStringLiteral("نام کاربر یا کلمه عبور اشتباه می باشد");
inline const QString kYearNotValid = QStringLiteral("سال مالی باید یک عدد چهار رقمی باشد");
inline const QString kWaitAfterWrongPasswords = QStringLiteral(
    "کلمه عبور این نام کاربر چند بار اشتباه وارد شده است؛ لطفا %1 ثانیه صبر کنید و دوباره وارد شوید.");
inline const QString kLoginFailed = QStringLiteral("خواندن اطلاعات کاربر با خطا روبرو شد");
inline const QString kCreateYear =
    QStringLiteral("سال مالی %1 هنوز پرونده ای ندارد.\nآیا سال مالی %1 با اطلاعات خالی ساخته شود؟");
inline const QString kAlreadyRunning = QStringLiteral("نرم افزار قبلا اجرا شده");

} // namespace login
