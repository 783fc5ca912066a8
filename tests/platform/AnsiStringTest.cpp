// The system's texts as they are written in its sources (UTF-8) and the code
// page 932 bytes they become, whichever compiler built the program.
#include "rtl/AnsiString.h"
#include "vcl/Dialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

struct Row {
    const char8_t* text;
    const char* cp932;
};

// A few of the system's own texts with their bytes: the badges, the cell
// keys, the title, the mail notice's half-width brackets, the question's
// line break and full-width question mark.
const Row kSystemTexts[] = {
    {u8"①", "\x87\x40"},
    {u8"⑨", "\x87\x48"},
    {u8"Ａ", "\x82\x60"},
    {u8"Ｉ", "\x82\x68"},
    {u8"左上", "\x8D\xB6\x8F\xE3"},
    {u8"中央", "\x92\x86\x89\x9B"},
    {u8"右下", "\x89\x45\x89\xBA"},
    {u8"モザイカ", "\x83\x82\x83\x55\x83\x43\x83\x4A"},
    {u8"(添付画像あり)", "(\x93\x59\x95\x74\x89\xE6\x91\x9C\x82\xA0\x82\xE8)"},
    {u8"｢通常使うメールソフト｣",
     "\xA2\x92\xCA\x8F\xED\x8E\x67\x82\xA4\x83\x81\x81\x5B\x83\x8B\x83\x5C\x83\x74\x83\x67\xA3"},
    {u8"存在します。\n上書きしますか？", "\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB7\x81\x42\n\x8F\xE3\x8F\x91"
                                         "\x82\xAB\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48"},
    {u8"", ""},
};

TEST(AnsiStringTest, SystemTextsWrittenInUtf8HoldCodePage932Bytes)
{
    for (const Row& row : kSystemTexts) {
        SCOPED_TRACE(row.cp932);
        const std::string expected = row.cp932;
        EXPECT_EQ(AnsiString(row.text), expected);
        const AnsiString assigned = row.text;
        EXPECT_EQ(assigned, expected);
        EXPECT_TRUE(AnsiString(expected) == row.text);
    }
}

TEST(AnsiStringTest, AViewIsConvertedOnlyAsFarAsItReaches)
{
    const std::u8string_view keys = u8"左上右下";
    EXPECT_EQ(AnsiString(keys.substr(0, 6)), "\x8D\xB6\x8F\xE3");
}

TEST(AnsiStringTest, BytesAreKeptAsTheyAre)
{
    // Text that is already in the code page, or a path in the bytes the
    // operating system gave, is never converted again.
    EXPECT_EQ(AnsiString("\x87\x40"), "\x87\x40");
    EXPECT_EQ(AnsiString(std::string("/tmp/caf\xC3\xA9.jpg")), "/tmp/caf\xC3\xA9.jpg");
    EXPECT_FALSE(AnsiString("\xE2\x91\xA0") == u8"①");
}

TEST(AnsiStringTest, DialogTextFromUtf8ReadsAsTheCodePageShowsIt)
{
    EXPECT_EQ(TMessageText(u8"上書きしますか？").Utf8(), "上書きしますか？");
    // Characters the code page lacks are shown as it would show them.
    EXPECT_EQ(TMessageText(u8"café").Utf8(), "caf?");
}

} // namespace
