#pragma once

#include <QSqlDatabase>

// A row one connection works on outside any transaction (a text while the
// modem sends it), so that no other counter takes it meanwhile. On a server
// the claim is a server-wide lock that ends with release() or with the
// connection, however its program stops; a file is written by this program
// alone, so there every claim is granted.
namespace rowclaim {

// The kinds of row claimed; each kind's ids are claimed apart from the others'.
enum class Kind : int { SmsText = 0x4e53 };

// Claims the row without waiting; false while another connection holds it.
// Throws DbError.
bool tryClaim(const QSqlDatabase& db, Kind kind, qint64 id);
// Lets go of a claim this connection holds; nothing for one it does not.
// Throws DbError.
void release(const QSqlDatabase& db, Kind kind, qint64 id);

} // namespace rowclaim
