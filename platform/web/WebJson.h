#pragma once
// WebJson: the few pieces of JSON the backend hands the page script (menus, accelerators,
// dialog templates, status panes, cursors). Texts arrive as code page 932 and leave as UTF-8.

#include "framework/CString.h"
#include "framework/Resources.h"

#include <string>
#include <vector>

namespace WebJson {

// A JSON string literal of a UTF-8 text.
std::string Quote(const std::string& utf8);
// A JSON string literal of a code page 932 text.
std::string QuoteCp932(const CString& text);
std::string QuoteCp932(const char* text);

// [{"kind":"popup","text":..,"children":[..]}, {"kind":"command","id":..,"text":..,
//  "checked":..}, {"kind":"separator"}]
std::string Menu(const MenuResource& menu);
// [{"key":65,"ctrl":true,"shift":false,"alt":false,"command":57600}, ...]
std::string Accelerators(const AcceleratorTable& table);
// {"id":..,"cx":..,"cy":..,"caption":..,"font":..,"pointSize":..,"items":[{"id":..,
//  "kind":"button"|"defbutton"|"edit"|"static"|"icon","text":..,"x":..,"y":..,"cx":..,
//  "cy":..,"tabStop":..,"border":..,"noPrefix":..,"icon":..}]}
std::string Dialog(const DialogTemplate& tmpl);
// ["", "ｶﾅ", "CAP", ...]: the indicator text of each pane ("" for the prompt pane).
std::string Strings(const std::vector<CString>& texts);
// {"width":..,"height":..,"hotX":..,"hotY":..,"rows":["..W.", ...]}
std::string Cursor(const CursorResource& cursor);

} // namespace WebJson
