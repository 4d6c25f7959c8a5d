#include "app/users/userssteps.h"

#include "app/appcontext.h"
#include "app/messages.h"
#include "app/rights.h"
#include "data/database.h"

UsersService usersService(const AppContext& ctx)
{
    return UsersService(ctx.db.handle(), {ctx.state.CurrentUserName, ctx.state.CurrentUserType});
}

bool removeUser(AppContext& ctx, const UserListRow& row)
{
    const UsersService users = usersService(ctx);
    if (const std::optional<QString> refusal = users.deletionRefusal(row)) {
        if (!refusal->isEmpty())
            ctx.messages.show(*refusal);
        return false;
    }
    if (!confirmDelete(ctx.messages, QStringLiteral("کاربر ") + row.usern))
        return false;
    users.remove(row);
    return true;
}

bool saveUser(AppContext& ctx, UsersService::EditMode mode, qint64 editedId, const UserRecord& record)
{
    const UsersService users = usersService(ctx);
    if (const std::optional<Refusal> refusal = users.save(mode, editedId, record)) {
        if (!refusal->message.isEmpty())
            ctx.messages.show(refusal->message);
        return false;
    }
    if (const auto rights = users.ownRights())
        user_access(ctx.state, *rights);
    return true;
}
