/*
 * Registers the menu pictures' Qt resources once, on the first call.
 */
#include "app/menu/menuresources.h"

#include <QtGlobal>

void loadMenuPictures()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(menu);
        return true;
    }();
    Q_UNUSED(loaded);
}
