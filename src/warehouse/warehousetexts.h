#pragma once

#include <QString>

// Texts that both warehouse lists and both dialogs show.
namespace warehouseText {

inline QString wrongInput()
{
    return QStringLiteral("لطفا اطلاعات رو درست وارد نمایید");
}

inline QString duplicateName()
{
    return QStringLiteral("این نام قبلا ثبت شده");
}

} // namespace warehouseText
