#pragma once

#include "users/usersservice.h"

struct AppContext;

// The user administration as the screens run it for the logged-in user:
// refusals shown, a deletion asked first, own rights applied again after a
// save. A failing statement throws DbError for the screen to report.
UsersService usersService(const AppContext& ctx);

// Deletes after the question; false when refused, answered No or absent.
bool removeUser(AppContext& ctx, const UserListRow& row);

// Checks and stores the dialog's record; false (after the message) leaves the
// dialog open. Afterwards the logged-in user's rights are applied again.
bool saveUser(AppContext& ctx, UsersService::EditMode mode, qint64 editedId, const UserRecord& record);
