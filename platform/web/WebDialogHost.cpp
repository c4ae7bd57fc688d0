/*
 * Converts control texts between the program's code page 932 and the page's UTF-8 on their way
 * through WebPage, addressing the dialog by its serial; EndDialog touches no page element and only
 * records state.
 */
#include "platform/web/WebDialogHost.h"

#include "framework/Cp932.h"
#include "platform/web/WebPage.h"

void WebDialogHost::SetItemText(int id, const CString& text) {
    WebPage::SetItemText(m_serial, id, Cp932ToUtf8(text.View()));
}

CString WebDialogHost::GetItemText(int id) const {
    return CString(Utf8ToCp932(WebPage::GetItemText(m_serial, id)));
}

void WebDialogHost::LimitItemText(int id, int maxBytes) {
    WebPage::LimitItemText(m_serial, id, maxBytes);
}

void WebDialogHost::FocusItem(int id) {
    WebPage::FocusItem(m_serial, id);
}

void WebDialogHost::EndDialog(int result) {
    // The loop ends once the handler that asked for it has returned.
    m_ended = true;
    m_result = result;
}
