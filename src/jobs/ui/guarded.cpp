/*
 * Turns a DbError thrown by the step into false; any other exception passes through to the caller
 * unreported.
 */
#include "jobs/ui/guarded.h"

#include "app/messages.h"
#include "data/sql.h"

bool guarded(Messages& messages, const QString& message, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DbError& error) {
        qWarning("%s: %s", qUtf8Printable(message), error.what());
        messages.show(message, Messages::Icon::Error);
        return false;
    }
}
