// Text converted whole into another code set, as a line for a terminal in
// the user's locale is.
#include "rtl/CodeSet.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(CodeSetTest, ConvertsWholeOrNotAtAll)
{
    struct Row {
        const char* name;
        const char* text;
        const char* to;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"EUC-JP", "画面 :1", "EUC-JP", "\xB2\xE8\xCC\xCC :1"},
        // A code set that shifts ends back in its initial state.
        {"ISO-2022-JP", "画", "ISO-2022-JP", "\x1B$B2h\x1B(B"},
        {"empty text", "", "EUC-JP", ""},
        {"a character the code set lacks", "画面 𠮷", "EUC-JP", std::nullopt},
        {"Japanese in ASCII", "画面", "ANSI_X3.4-1968", std::nullopt},
        {"broken UTF-8", "a\xE7\x94", "EUC-JP", std::nullopt},
        {"a code set iconv does not know", "a", "NO-SUCH-CODE-SET", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ConvertWhole(row.text, "UTF-8", row.to), row.expected);
    }
}

TEST(CodeSetTest, LongTextPassesThroughInRounds)
{
    std::string text;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        text += "画";
        expected += "\xB2\xE8";
    }
    EXPECT_EQ(ConvertWhole(text, "UTF-8", "EUC-JP"), expected);
}

TEST(CodeSetTest, NoConversionBetweenUnknownCodeSets)
{
    EXPECT_FALSE(OpenConversion("NO-SUCH-CODE-SET", "UTF-8"));
    EXPECT_TRUE(OpenConversion("CP932", "UTF-8"));
}

} // namespace
