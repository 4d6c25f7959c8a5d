#pragma once

#include <QString>

class DbError;
class Messages;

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

// A failed statement stops the step; the user is told that nothing was done
// (a single statement either ran or not) and the cause goes to the log.
void reportDbError(Messages& messages, const DbError& error);
