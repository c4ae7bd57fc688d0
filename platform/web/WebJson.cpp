/*
 * Builds JSON text from the program's resource tables by plain string concatenation, ready for the
 * script's JSON.parse. Texts in code page 932 are converted to UTF-8 first and then escaped by
 * Quote; numbers, flags and kind names bypass it, since they hold nothing to escape. The list
 * writers put a comma before each element but the first, because JSON allows no trailing comma.
 */
#include "platform/web/WebJson.h"

#include "framework/Cp932.h"
#include "framework/Messages.h"

#include <cstdio>

namespace WebJson {

std::string Quote(const std::string& utf8) {
    std::string out = "\"";
    // Unsigned matters: as signed chars the bytes of a multi-byte UTF-8 character, 0x80 and up,
    // would be negative, pass the test for control characters below and be escaped.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string QuoteCp932(const CString& text) {
    return Quote(Cp932ToUtf8(text.View()));
}

std::string QuoteCp932(const char* text) {
    return text != nullptr ? QuoteCp932(CString(text)) : std::string("\"\"");
}

namespace {

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// Appends to out instead of returning a string, so that a popup can write its children inside its
// own object by recursion. A popup holding one separator gives
// [{"kind":"popup","text":"File","children":[{"kind":"separator"}]}], and an empty span gives [].
void AppendItems(std::string& out, std::span<const MenuItemTemplate> items) {
    out += "[";
    bool first = true;
    for (const MenuItemTemplate& item : items) {
        if (!first)
            out += ",";
        first = false;
        switch (item.kind) {
        case MenuItemTemplate::Kind::Separator:
            out += "{\"kind\":\"separator\"}";
            break;
        case MenuItemTemplate::Kind::Popup:
            out += "{\"kind\":\"popup\",\"text\":" + QuoteCp932(item.text) + ",\"children\":";
            AppendItems(out, item.children);
            out += "}";
            break;
        case MenuItemTemplate::Kind::Command:
            out += "{\"kind\":\"command\",\"id\":" + std::to_string(item.id) +
                   ",\"text\":" + QuoteCp932(item.text) + ",\"checked\":" + Bool(item.checked) +
                   "}";
            break;
        }
    }
    out += "]";
}

const char* KindName(DialogControlKind kind) {
    switch (kind) {
    case DialogControlKind::PushButton:
        return "button";
    case DialogControlKind::DefPushButton:
        return "defbutton";
    case DialogControlKind::Edit:
        return "edit";
    case DialogControlKind::Static:
        return "static";
    case DialogControlKind::Icon:
        return "icon";
    }
    return "static";
}

} // namespace

std::string Menu(const MenuResource& menu) {
    std::string out;
    AppendItems(out, menu.items);
    return out;
}

std::string Accelerators(const AcceleratorTable& table) {
    std::string out = "[";
    bool first = true;
    for (const AcceleratorEntry& e : table.entries) {
        // Only virtual-key entries go out, as the page's key events carry virtual keys. The skip
        // comes before the comma and before first is cleared, so a dropped entry leaves no stray
        // comma.
        if ((e.flags & FVIRTKEY) == 0)
            continue;
        if (!first)
            out += ",";
        first = false;
        out += "{\"key\":" + std::to_string(e.key) +
               ",\"ctrl\":" + Bool((e.flags & FCONTROL) != 0) +
               ",\"shift\":" + Bool((e.flags & FSHIFT) != 0) +
               ",\"alt\":" + Bool((e.flags & FALT) != 0) +
               ",\"command\":" + std::to_string(e.command) + "}";
    }
    return out + "]";
}

std::string Dialog(const DialogTemplate& tmpl) {
    std::string out = "{\"id\":" + std::to_string(tmpl.id) + ",\"cx\":" + std::to_string(tmpl.cx) +
                      ",\"cy\":" + std::to_string(tmpl.cy) +
                      ",\"caption\":" + QuoteCp932(tmpl.caption) +
                      ",\"font\":" + QuoteCp932(tmpl.fontName) +
                      ",\"pointSize\":" + std::to_string(tmpl.pointSize) + ",\"items\":[";
    bool first = true;
    for (const DialogItemTemplate& item : tmpl.items) {
        if (!first)
            out += ",";
        first = false;
        // A default button is declared either by its kind or by the style bit on a plain push
        // button; both reach the page as "defbutton".
        const bool defaultButton =
            item.kind == DialogControlKind::DefPushButton ||
            (item.kind == DialogControlKind::PushButton && (item.style & BS_DEFPUSHBUTTON) != 0);
        // Positions and sizes go out in the template's own units, unscaled. An icon's text is
        // replaced by null, which QuoteCp932 writes as "".
        out += "{\"id\":" + std::to_string(item.id) + ",\"kind\":\"" +
               (defaultButton ? "defbutton" : KindName(item.kind)) + "\"" + ",\"text\":" +
               QuoteCp932(item.kind == DialogControlKind::Icon ? nullptr : item.text) +
               ",\"x\":" + std::to_string(item.x) + ",\"y\":" + std::to_string(item.y) +
               ",\"cx\":" + std::to_string(item.cx) + ",\"cy\":" + std::to_string(item.cy) +
               ",\"tabStop\":" + Bool((item.style & WS_TABSTOP) != 0) +
               ",\"border\":" + Bool((item.style & WS_BORDER) != 0) +
               ",\"noPrefix\":" + Bool((item.style & SS_NOPREFIX) != 0) +
               ",\"icon\":" + std::to_string(item.iconId) + "}";
    }
    return out + "]}";
}

std::string Strings(const std::vector<CString>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i > 0 ? "," : "") + QuoteCp932(texts[i]);
    return out + "]";
}

std::string Cursor(const CursorResource& cursor) {
    std::string out = "{\"width\":" + std::to_string(cursor.width) +
                      ",\"height\":" + std::to_string(cursor.height) +
                      ",\"hotX\":" + std::to_string(cursor.hotX) +
                      ",\"hotY\":" + std::to_string(cursor.hotY) + ",\"rows\":[";
    // Rows skip the code page conversion, so they must be valid UTF-8 already, as plain ASCII is.
    for (std::size_t i = 0; i < cursor.rows.size(); ++i)
        out += (i > 0 ? "," : "") + Quote(cursor.rows[i]);
    return out + "]}";
}

} // namespace WebJson
