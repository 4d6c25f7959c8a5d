#pragma once

#include <QString>

// What the user is told when an update they accepted is not installed.
namespace updatemessages {

inline const QString kNotDownloaded =
    QStringLiteral("بسته بروزرسانی دریافت نشد؛ چیزی نصب نشد و برنامه مانند قبل کار می کند.");
inline const QString kNotSigned = QStringLiteral(
    "امضای بسته بروزرسانی درست نیست؛ بسته پاک شد، چیزی نصب نشد و برنامه مانند قبل کار می کند.");
inline const QString kNoUpdateFolder =
    QStringLiteral("پوشه Update برنامه قابل استفاده نیست؛ چیزی نصب نشد و برنامه مانند قبل کار می کند.");
inline const QString kNotUnpacked = QStringLiteral("بسته بروزرسانی باز نشد یا بیش از اندازه بزرگ است؛ بسته "
                                                   "پاک شد، چیزی نصب نشد و برنامه مانند قبل کار می کند.");
inline const QString kNotStarted =
    QStringLiteral("نصب کننده بروزرسانی اجرا نشد؛ چیزی نصب نشد و برنامه مانند قبل کار می کند.");

} // namespace updatemessages
