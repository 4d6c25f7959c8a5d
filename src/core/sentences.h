#pragma once

#include <QString>

// The sentences more than one place of the program tells the user, each
// written once here so that the same event reads the same everywhere.
namespace sentences {

// A step on the database failed; its transaction rolled back, so nothing of it stays.
inline const QString kSaveFailed =
    QStringLiteral("خطا در ذخیره اطلاعات؛ هیچ تغییری ثبت نشد. لطفا دوباره تلاش کنید");
inline const QString kReadFailed = QStringLiteral("خطا در خواندن اطلاعات؛ لطفا دوباره تلاش کنید");
inline const QString kDeleteFailed = QStringLiteral("حذف اطلاعات انجام نشد");
inline const QString kReportReadFailed = QStringLiteral("خطا در خواندن اطلاعات گزارش");

// The caption of a window while a slow step (the modem, a chart) blocks it.
inline const QString kPleaseWait = QStringLiteral("لطفا چند لحظه منتظر بمانید...");

// Refusals of a save.
inline const QString kWrongInput = QStringLiteral("لطفا اطلاعات رو درست وارد نمایید");
inline const QString kNameTaken = QStringLiteral("این نام قبلا ثبت شده");
inline const QString kAboveFee = QStringLiteral("بیش از مبلغ تعمیر نمیتوانید دریافت نمایید");

} // namespace sentences
