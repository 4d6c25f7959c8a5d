#pragma once

#include "warehouse/warehousetexts.h"

#include <QString>

class DbError;
class Messages;

// A failed statement stops the step; the user is told that nothing was done
// (a single statement either ran or not) and the cause goes to the log.
void reportDbError(Messages& messages, const DbError& error);
