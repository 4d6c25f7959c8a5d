/*
 * Holds the Persian texts that the register and job dialogs show, so that checks such as
 * IntakeService::check() only pick one. Texts with %1 or %2 have to be filled with arg() before
 * they are shown. kScannedOtherYear holds %1 twice, and a single arg() call fills both places.
 */
#pragma once

#include <QString>

// What the register and the job dialogs tell the user.
namespace jobmsg {
// %1 is the code the job was meant to get, %2 the one it was saved with; it fits an intake whose
// codeMoved is true.
inline const QString kCodeTakenMeanwhile =
    QStringLiteral("کد %1 همزمان در پیشخوان دیگری به کار دیگری داده شد؛ این دستگاه با کد %2 ثبت شد");
// %1: the job's code; named so in questions about it.
inline const QString kJob = QStringLiteral("کار %1");
inline const QString kDeletePaymentsFirst = QStringLiteral("ابتدا پرداختیها را باید حذف کنید");
// This text and kAlreadyDelivered end in a question whether to continue; the others in this group
// only state why a step is not possible yet or any more.
inline const QString kAlreadyRepaired = QStringLiteral("این دستگاه قبلا تعمیر شده آیا میخواهید ادامه دهید؟");
inline const QString kOutcomeUnknown = QStringLiteral("این دستگاه هنوز وضعیتش مشخص نشده");
inline const QString kAlreadyDelivered =
    QStringLiteral("این دستگاه قبلا تحویل داده شده آیا میخواهید ادامه دهید؟");
inline const QString kReturned = QStringLiteral("این دستگاه برگشت داده شده");
inline const QString kNotRepaired = QStringLiteral("این دستگاه هنوز تعمیر نشده");

inline const QString kNoDeviceName = QStringLiteral("لطفا نام دستگاه را وارد نمایید");
// Asks for a customer name with a phone number, or an account name, while check() is content with
// any one of the three.
inline const QString kNoCustomer =
    QStringLiteral("لطفا نام مشتری بهمراه شماره تماس و یا نام تعمیرکار را وارد نمایید");
inline const QString kNoDateReceived = QStringLiteral("لطفا تاریخ دریافت دستگاه را مشخص نمایید");
inline const QString kNoFault = QStringLiteral("لطفا شرح خرابی دستگاه را مختصر وارد نمایید");
inline const QString kBadCode = QStringLiteral("لطفا کد را بصورت عدد وارد نمایید");

// Two different amounts: this one asks for the repair fee, the next for what the repair cost.
inline const QString kNoFee = QStringLiteral("لطفا دستمزد تعمیر را مشخص نمایید");
inline const QString kNoCost = QStringLiteral("لطفا هزینه تعمیر را مشخص نمایید");
inline const QString kNoDateRepaired = QStringLiteral("لطفا تاریخ تعمیر دستگاه را مشخص نمایید");
inline const QString kNoRepairDescription = QStringLiteral("لطفا شرح تعمیر دستگاه را مختصر وارد نمایید");

// The wording speaks of the date and reason of not repairing, so it belongs to a device handed
// back unrepaired.
inline const QString kNoDateReturned = QStringLiteral("لطفا تاریخ عدم تعمیر دستگاه را مشخص نمایید");
inline const QString kNoReturnReason = QStringLiteral("لطفا شرح عدم تعمیر دستگاه را مختصر وارد نمایید");

inline const QString kNoDateDelivered = QStringLiteral("لطفا تاریخ تحویل  دستگاه را مشخص نمایید");
// For a job that already has payments: it says that no amount is recorded at delivery and sends
// the user to the payments window.
inline const QString kPaymentsElsewhere = QStringLiteral(
    "این کار پرداختی دارد و در تحویل مبلغی ثبت نمی شود؛ مبلغ را در پنجره دریافت مبلغ (F6) ثبت کنید");

inline const QString kBadAmount = QStringLiteral("لطفا مبلغ را بصورت عدد وارد نمایید");
// For a date that was entered but is not valid; a missing date has its own text for each step.
inline const QString kBadDate = QStringLiteral("تاریخ وارد شده معتبر نیست");
// A scanned label: %1 the label's year.
inline const QString kScannedOtherYear =
    QStringLiteral("این برچسب مربوط به سال مالی %1 است؛ برای دیدن این دستگاه با سال مالی %1 وارد شوید");
// %1 the label's code, %2 the open year.
inline const QString kScannedUnknown = QStringLiteral("دستگاهی با کد %1 در سال مالی %2 ثبت نشده است");
} // namespace jobmsg
