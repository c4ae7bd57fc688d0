#pragma once
#include "framework/Win32MacroGuard.h"
// CCmdTarget: an object with a message map, able to handle commands (WM_COMMAND ids). The
// frame routes each command to the active view, the view's document, the frame itself and
// the application, and the first of them whose map has an entry for the id handles it.

#include "framework/CObject.h"
#include "framework/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of command nID from this object's map chain; TRUE when one was found.
    virtual BOOL OnCmdMsg(UINT nID);
    // The first entry for (message, id) in this object's map chain, or null.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT id) const;

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};
