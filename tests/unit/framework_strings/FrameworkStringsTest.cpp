// The framework's string table: each text's exact cp932 bytes, the %1 replacement, and the
// messages of the memory and drawing-object exceptions.

#include "framework/FrameworkStrings.h"
#include "framework/CException.h"
#include "tests/unit/framework_strings/Cp932Text.h"

#include <gtest/gtest.h>

namespace {

// Messages are looked up by id with LoadFrameworkString, and FormatMessageText puts one argument
// into the text found. Expected texts are written in UTF-8 and converted with ToCp932, which
// throws on a character without a cp932 form, so such a typo fails at once. The last test reaches
// the same texts through the exception classes.
TEST(FrameworkStringsTest, EachTextHasItsExactCp932Bytes) {
    const struct {
        UINT id;
        const char* utf8;
    } cases[] = {
        {AFX_IDP_FAILED_TO_CREATE_DOC, "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"},
        {AFX_IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
        {AFX_IDP_FILE_NOT_FOUND, "%1 が見つかりません。"},
        {AFX_IDP_FILE_ACCESS_DENIED, "%1 へのｱｸｾｽは拒否されました。"},
        {AFX_IDP_FILE_SHARING, "%1 へのｱｸｾｽ中に共有違反が発生しました。"},
        {AFX_IDP_FILE_DISKFULL, "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。"},
        {AFX_IDP_FILE_GENERIC, "%1 へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。"},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "ﾒﾓﾘが不足しています。"},
        {AFX_IDP_FAILED_RESOURCE, "描画ｵﾌﾞｼﾞｪｸﾄを作成できませんでした。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadFrameworkString(c.id).Str(), ToCp932(c.utf8)) << c.utf8;
}

TEST(FrameworkStringsTest, UnknownIdGivesEmptyText) {
    EXPECT_TRUE(LoadFrameworkString(0).IsEmpty());
    EXPECT_TRUE(LoadFrameworkString(0xF1FF).IsEmpty());
    // With no text for the id there is no place for the argument, so it is dropped rather than
    // shown alone.
    EXPECT_TRUE(FormatMessageText(0xF1FF, "x").IsEmpty());
}

TEST(FrameworkStringsTest, FormatMessageTextPutsTheArgumentInPlaceOfPercentOne) {
    EXPECT_EQ(FormatMessageText(AFX_IDP_PARSE_STRING_SIZE, "40").Str(),
              ToCp932("40 文字以内で入力してください。"));
    EXPECT_EQ(FormatMessageText(AFX_IDP_FILE_NOT_FOUND, "KELDOVAR.dat").Str(),
              ToCp932("KELDOVAR.dat が見つかりません。"));
    // A cp932 name goes in byte for byte, even one holding "%1" itself.
    const std::string name = ToCp932("ソ予%1.dat");
    // The "%1" inside the name must survive, so the inserted text is not searched again. The
    // second byte of "ソ" is 0x5C, a backslash, which must not act as an escape.
    EXPECT_EQ(FormatMessageText(AFX_IDP_FILE_NOT_FOUND, name.c_str()).Str(),
              name + ToCp932(" が見つかりません。"));
    // Null goes in as empty text; the space after %1 stays.
    EXPECT_EQ(FormatMessageText(AFX_IDP_FILE_NOT_FOUND, nullptr).Str(),
              ToCp932(" が見つかりません。"));
    // A text without %1 is unchanged.
    EXPECT_EQ(FormatMessageText(AFX_IDP_FAILED_TO_CREATE_DOC, "x"),
              LoadFrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
}

TEST(FrameworkStringsTest, MemoryAndResourceExceptionsShowTheirTexts) {
    CMemoryException memory;
    CResourceException resource;
    // Called through the base class, as a handler for CException would, each object must still
    // give its own text.
    const CException& asMemory = memory;
    const CException& asResource = resource;
    EXPECT_EQ(asMemory.GetErrorMessage().Str(), ToCp932("ﾒﾓﾘが不足しています。"));
    EXPECT_EQ(asResource.GetErrorMessage().Str(), ToCp932("描画ｵﾌﾞｼﾞｪｸﾄを作成できませんでした。"));
}

} // namespace
