/*
 * Walks two linked chains of static tables: runtime classes for type tests, and message maps to
 * find a command's handler.
 */
#include "framework/CCmdTarget.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// A class counts as derived from itself; a null base gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() {
    // The null call ends this table, and the null base below ends the chain.
    static constexpr MessageMapEntry entries[] = {{0, 0, nullptr}};
    static constexpr MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT id) const {
    for (const MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->base ? map->base() : nullptr) {
        // The first match wins, so a nearer map's entry hides its base's.
        for (const MessageMapEntry* e = map->entries; e->call != nullptr; ++e)
            if (e->message == message && e->id == id)
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID) {
    const MessageMapEntry* e = FindMessageEntry(WM_COMMAND, nID);
    if (e == nullptr)
        return FALSE;
    e->call(*this, 0, 0);
    // Says only that an entry was found and called.
    return TRUE;
}
