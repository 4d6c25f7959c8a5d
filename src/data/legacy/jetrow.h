#pragma once

#include "data/legacy/jetpages.h"

#include <QVariantList>

namespace legacy {

struct JetTableDef;

// One stored row as values in the table's column order: NULL is an invalid
// QVariant, text a QString ("" stays an empty, non-null string), memos and
// long binaries read whole from the pages they run over.
QVariantList decodeJetRow(const JetPages& pages, const JetTableDef& table, JetRowBytes row);

} // namespace legacy
