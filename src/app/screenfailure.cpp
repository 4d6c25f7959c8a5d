#include "app/screenfailure.h"

#include "app/messages.h"
#include "data/sql.h"

bool guarded(Messages& messages, const QString& sentence, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DbError& error) {
        reportFailure(messages, sentence, error);
        return false;
    }
}

void reportFailure(Messages& messages, const QString& sentence, const std::exception& cause)
{
    qWarning("%s: %s", qUtf8Printable(sentence), cause.what());
    messages.show(sentence, Messages::Icon::Error);
}
