/*
 * Writes the database error to the log and shows the user a fixed Persian text instead.
 */
#include "warehouse/ui/warehousemessages.h"

#include "app/messages.h"
#include "data/sql.h"

#include <QDebug>

void reportDbError(Messages& messages, const DbError& error)
{
    qWarning() << "warehouse:" << error.what();
    messages.show(QStringLiteral("خطا در ارتباط با بانک اطلاعات؛ عملیات انجام نشد"), Messages::Icon::Error);
}
