// Desktop entries as the mail provider reads them: an Exec line as an
// argument vector by the quoting rules of desktop entries, and an entry
// found by its id where the desktop would find it.
#include "mail/DesktopEntry.h"
#include "StandInDesktop.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Field codes (%u, %U, %c, %i, %k, %f, %F) are dropped, and %% becomes one %. Double or single
// quotes join words into one argument, and inside double quotes a backslash escapes ", `, $ and \.
// A quoted empty string stays an empty argument. An unclosed quote or an empty line gives no
// arguments at all.
TEST(DesktopEntryTest, AnExecLineIsSplitByItsQuotingRulesWithoutFieldCodes)
{
    const struct {
        const char* exec;
        QStringList arguments;
    } rows[] = {
        {"sylpheed %u", {"sylpheed"}},
        {"/usr/bin/thunderbird %u", {"/usr/bin/thunderbird"}},
        {"kmail -qwindowtitle %c %u", {"kmail", "-qwindowtitle"}},
        {"evolution %U", {"evolution"}},
        {"mailer  --new\t%i %k %F", {"mailer", "--new"}},
        {R"("/opt/My Mail/bin/mailer" --new %u)", {"/opt/My Mail/bin/mailer", "--new"}},
        {R"("/opt/a \"b\" \`c\` \$d \\e" %f)", {R"(/opt/a "b" `c` $d \e)"}},
        {"mailer --ratio=100%% %u", {"mailer", "--ratio=100%"}},
        {R"(mailer "" %u)", {"mailer", ""}},
        {"sh -c 'echo \"a\" b' %u", {"sh", "-c", "echo \"a\" b"}},
        {R"("/opt/unclosed %u)", {}},
        {"", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.exec);
        EXPECT_EQ(SplitExec(QString::fromUtf8(row.exec)), row.arguments);
    }
}

TEST(DesktopEntryTest, AnEntryIsFoundByItsIdInTheUsersFolderFirstThenTheSystems)
{
    StandInDesktop desktop;
    // The system folder is listed before the data folder here, yet mailer.desktop must come from
    // the data folder, so the user's entry has to win over a system entry with the same id.
    desktop.Environment().Set("XDG_DATA_DIRS", desktop.Path("system") + ":" + desktop.Path("data"));
    const auto write = [&](const QString& relative, const QString& text) {
        QDir().mkpath(QFileInfo(desktop.Path(relative)).path());
        StandInDesktop::Write(desktop.Path(relative), text);
    };
    // Only the plain Exec key counts, not Exec[ja] and not the action section's Exec, and spaces
    // around '=' are allowed. The value is unescaped twice: \s and \t become space and tab, and
    // the four backslashes become two as a desktop entry value. Exec quoting then turns those into
    // one, giving a\b.
    write("data/applications/mailer.desktop",
          "# the user's own\n[Desktop Entry]\nExec[ja]=japanese %u\n"
          R"(Exec = "/home/me/My Mail/a\\\\b/mailer"\s--new\t%u)"
          "\n"
          "Categories=Network;Email;\nMimeType=x-scheme-handler/mailto;message/rfc822;\n"
          "[Desktop Action Compose]\nExec=other --compose\n");
    write("system/applications/mailer.desktop", "[Desktop Entry]\nExec=system-mailer %u\n");
    // An entry in a subfolder gets the id kde4-kmail.desktop, the folder joined to the name by
    // '-'.
    write("system/applications/kde4/kmail.desktop", "[Desktop Entry]\nExec=kmail -qwindowtitle %c %u\n");
    // Hidden=true makes the entry count as absent.
    write("system/applications/gone.desktop", "[Desktop Entry]\nExec=gone %u\nHidden=true\n");

    const std::optional<TDesktopEntry> mailer = FindDesktopEntry("mailer.desktop");
    ASSERT_TRUE(mailer);
    EXPECT_EQ(mailer->exec, QStringList({R"(/home/me/My Mail/a\b/mailer)", "--new"}));
    EXPECT_EQ(mailer->categories, QStringList({"Network", "Email"}));
    EXPECT_EQ(mailer->mimeTypes, QStringList({"x-scheme-handler/mailto", "message/rfc822"}));

    const std::optional<TDesktopEntry> kmail = FindDesktopEntry("kde4-kmail.desktop");
    ASSERT_TRUE(kmail);
    EXPECT_EQ(kmail->exec, QStringList({"kmail", "-qwindowtitle"}));

    EXPECT_FALSE(FindDesktopEntry("gone.desktop"));
    EXPECT_FALSE(FindDesktopEntry("missing.desktop"));
}

} // namespace
