/*
 * Flattens the nested menu resource into one map from command id to check mark, then answers
 * queries from that map and passes each accepted change on to the backend for the frame's window.
 */
#include "framework/CMenu.h"

#include "framework/Messages.h"

CMenu::CMenu(const MenuResource& resource, Backend& backend, WindowId frame)
    : m_resource(resource), m_backend(backend), m_frame(frame) {
    Collect(resource.items);
}

// Pop-ups are walked recursively and other kinds leave no entry. An id that occurs twice shares
// one entry, which starts with the later item's mark.
void CMenu::Collect(std::span<const MenuItemTemplate> items) {
    for (const MenuItemTemplate& item : items) {
        if (item.kind == MenuItemTemplate::Kind::Command)
            m_checked[item.id] = item.checked;
        else if (item.kind == MenuItemTemplate::Kind::Popup)
            Collect(item.children);
    }
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    auto it = m_checked.find(nIDCheckItem);
    if (it == m_checked.end())
        return 0xFFFFFFFFu;
    UINT previous = it->second ? MF_CHECKED : MF_UNCHECKED;
    it->second = (nCheck & MF_CHECKED) != 0;
    m_backend.SetMenuItemCheck(m_frame, nIDCheckItem, it->second);
    return previous;
}

UINT CMenu::GetMenuState(UINT nID, UINT) const {
    auto it = m_checked.find(nID);
    if (it == m_checked.end())
        return 0xFFFFFFFFu;
    return it->second ? MF_CHECKED : MF_UNCHECKED;
}
