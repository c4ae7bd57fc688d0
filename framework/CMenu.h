#pragma once
#include "framework/Win32MacroGuard.h"
// CMenu: a frame's menu bar built from a menu resource. It keeps each command item's check
// mark, changed only by CheckMenuItem, and tells the backend so that the menu shows it.

#include "framework/Backend.h"
#include "framework/Resources.h"

#include <map>

class CMenu {
public:
    CMenu(const MenuResource& resource, Backend& backend, WindowId frame);

    // MF_BYCOMMAND only. Returns the previous state (MF_CHECKED or MF_UNCHECKED), or
    // 0xFFFFFFFF when no item has this command.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // MF_CHECKED or MF_UNCHECKED, or 0xFFFFFFFF when no item has this command.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    const MenuResource& GetResource() const { return m_resource; }

private:
    void Collect(std::span<const MenuItemTemplate> items);

    const MenuResource& m_resource;
    Backend& m_backend;
    WindowId m_frame;
    std::map<UINT, bool> m_checked;
};
