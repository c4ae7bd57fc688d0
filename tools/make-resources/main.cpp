// make-resources: writes the Windows program's resource script and the files it names, from the
// program's own data, for the resource compiler (windres) to build into radozu.exe: the frame
// icon 128 (the pixel art at 16 and 32 pixels, every other size drawn at its size), the document
// icon 129, the play view's cursor 141, the version block and the manifest.
//
//   make-resources FOLDER MANIFEST SIZE...
//
// writes FOLDER/radozu.rc, FOLDER/radozu.ico, FOLDER/document.ico and FOLDER/cursor.cur; the
// script names MANIFEST (its full path) as manifest 1. SIZE... are the frame icon's sizes.

#include "app/AppResources.h"
#include "app/Images.h"
#include "app/ResourceIds.h"
#include "tools/make-icons/FrameIcon.h"
#include "framework/Cp932.h"
#include "tools/make-icons/IconFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A wide string literal of the resource script: every character outside printable ASCII as a
// \x escape of its UTF-16 unit, so that the script's own code page never matters.
std::string WideLiteral(std::string_view cp932) {
    std::string out = "L\"";
    for (char32_t c : Cp932ToCodePoints(cp932)) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
            continue;
        }
        auto unit = [&out](unsigned u) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\x%04x", u);
            out += hex;
        };
        if (c >= 0x10000) {
            unit(0xD800 + ((unsigned(c) - 0x10000) >> 10));
            unit(0xDC00 + ((unsigned(c) - 0x10000) & 0x3FF));
        } else {
            unit(unsigned(c));
        }
    }
    return out + "\"";
}

// A path as the resource script quotes it: forward slashes, which windres takes on any host.
std::string Quoted(const std::filesystem::path& path) {
    std::string text = path.generic_string();
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string VersionNumbers(const WORD (&v)[4]) {
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
           std::to_string(v[3]);
}

std::string ResourceScript(const std::filesystem::path& folder,
                           const std::filesystem::path& manifest) {
    const VersionInfo& version = GetAppVersionInfo();
    std::string rc;
    rc += "// Written by make-resources from the program's own data; do not edit.\n";
    rc += "LANGUAGE 0x11, 0x01\n\n"; // Japanese, as every resource of the program
    rc += std::to_string(IDR_MAINFRAME) + " ICON " + Quoted(folder / "radozu.ico") + "\n";
    rc += std::to_string(IDI_DOCUMENT) + " ICON " + Quoted(folder / "document.ico") + "\n";
    rc += std::to_string(IDC_GAME_CURSOR) + " CURSOR " + Quoted(folder / "cursor.cur") + "\n";
    rc += "1 24 " + Quoted(manifest) + "\n\n"; // RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID
    rc += "1 VERSIONINFO\n";
    rc += "FILEVERSION " + VersionNumbers(version.fileVersion) + "\n";
    rc += "PRODUCTVERSION " + VersionNumbers(version.productVersion) + "\n";
    rc += "FILEFLAGSMASK 0x3f\nFILEFLAGS 0x0\nFILEOS 0x40004\nFILETYPE 0x1\nFILESUBTYPE 0x0\n";
    rc += "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"041104b0\"\n    BEGIN\n";
    // The strings come in name, value pairs, in index order.
    for (std::size_t k = 0; k + 1 < version.strings.size(); k += 2) {
        rc += std::string("      VALUE \"") + version.strings[k].text + "\", " +
              WideLiteral(version.strings[k + 1].text) + "\n";
    }
    rc += "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n";
    rc += "    VALUE \"Translation\", 0x411, 1200\n  END\nEND\n";
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-resources FOLDER MANIFEST SIZE...\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        const std::filesystem::path manifest = std::filesystem::absolute(argv[2]);
        std::vector<PixelImage> frame;
        for (int k = 3; k < argc; ++k) {
            char* end = nullptr;
            const long size = std::strtol(argv[k], &end, 10);
            if (end == argv[k] || *end != '\0' || size < 1 || size > 256)
                throw std::invalid_argument(std::string("not an icon size: ") + argv[k]);
            frame.push_back(GetFrameIcon(int(size)));
        }
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder / "radozu.ico", BuildIconFile(frame));
        WriteFileBytes(folder / "document.ico", BuildIconFile(GetDocumentIcon()));
        WriteFileBytes(folder / "cursor.cur", BuildCursorFile(GetGameCursor()));
        const std::string script = ResourceScript(folder, manifest);
        WriteFileBytes(folder / "radozu.rc",
                       std::span(reinterpret_cast<const BYTE*>(script.data()), script.size()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-resources: %s\n", error.what());
        return 1;
    }
    return 0;
}
