/*
 * Looks up resources by id with one linear search shared by all the tables.
 */
#include "framework/Resources.h"

namespace {
// Works for any entry type with an id member. The first match wins when ids repeat, and the
// pointer returned points into the table itself.
template <typename T> const T* FindById(std::span<const T> items, UINT id) {
    for (const T& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}
} // namespace

const char* Resources::FindString(UINT id) const {
    const StringResource* s = FindById(strings, id);
    return s ? s->text : nullptr;
}
const MenuResource* Resources::FindMenu(UINT id) const { return FindById(menus, id); }
const AcceleratorTable* Resources::FindAccelerators(UINT id) const {
    return FindById(accelerators, id);
}
const DialogTemplate* Resources::FindDialog(UINT id) const { return FindById(dialogs, id); }
const CursorResource* Resources::FindCursor(UINT id) const { return FindById(cursors, id); }
const IconResource* Resources::FindIcon(UINT id) const { return FindById(icons, id); }
