// The compose command line each mail program gets, checked against
// stand-ins named like the programs: the desktop entry that handles mailto
// addresses names the program, the real xdg-mime finds that entry, and the
// stand-in records its arguments. A web browser as the handler gets nothing,
// and the hand-over fails.
#include "StandInDesktop.h"
#include "TestServices.h"
#include "mail/MailProvider.h"
#include "rtl/Cp932.h"
#include "win32/Mapi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The cache folder's name asks for each kind of encoding a path can need:
// a space, a comma, a quote and characters beyond ASCII.
const QString kCache = QStringLiteral("キャッシュ, it's");
const QString kCacheEncoded = QStringLiteral("%E3%82%AD%E3%83%A3%E3%83%83%E3%82%B7%E3%83%A5%2C%20it%27s");
const char* kSubject = "(添付画像あり)";
const QString kSubjectEncoded =
    QStringLiteral("%28%E6%B7%BB%E4%BB%98%E7%94%BB%E5%83%8F%E3%81%82%E3%82%8A%29");
const QString kAttachment = QStringLiteral("202401010000.jpg");

class MailProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        desktop.Environment().Set("PATH", desktop.Path("bin") + ":" + QString::fromUtf8(path ? path : ""));
        desktop.Environment().Set("XDG_CACHE_HOME", desktop.Path(kCache));
        StandInDesktop::Write(desktop.Path(kAttachment), "jpeg");
    }

    ULONG Send()
    {
        std::string subject = Utf8ToCp932(kSubject);
        std::string empty;
        std::string path = desktop.Path(kAttachment).toStdString();
        MapiFileDesc file{0, 0, 0xFFFFFFFF, path.data(), nullptr, nullptr};
        MapiRecipDesc to{0, MAPI_TO, empty.data(), empty.data(), 0, nullptr};
        MapiMessage message{0, subject.data(), empty.data(), nullptr, nullptr, nullptr, 0, nullptr, 1, &to,
                            1, &file};
        return MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0);
    }
    QString Outbox() const { return desktop.Path(kCache + QStringLiteral("/mosaica/outbox")); }
    // The outbox's folders, each holding one copy of the attachment.
    QStringList OutboxEntries() const { return QDir(Outbox()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    void Handle(const QString& id, const QString& entryLines)
    {
        desktop.SetDefaultHandler(QStringLiteral("mailto"), id,
                                  QStringLiteral("Type=Application\nName=Mail\n") + entryLines);
    }

    StandInDesktop desktop;
    // As at a new start: Simple MAPI's presence is decided at the first Send.
    TTestServices services;
};

struct Row {
    const char* program;
    QString id;           // its desktop entry
    QString exec;         // the entry's Exec line; {home} is the test's home
    QString standIn;      // where the stand-in lies in the home
    QStringList expected; // {path} the outbox's copy, {path%} its path percent-encoded, {subject%} likewise
    bool throughXdgEmail; // compared once percent-decoded, as xdg-email encodes by rules of its own
};

TEST_F(MailProgramsTest, EachMailProgramIsStartedWithItsOwnComposeOptions)
{
    const QString home = QFileInfo(desktop.Path("bin")).path();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9/_.-]+$")).match(home).hasMatch())
        << "the encodings below take the home to need none";
    const Row rows[] = {
        {"Thunderbird",
         "thunderbird.desktop",
         "{home}/bin/thunderbird %u",
         "bin/thunderbird",
         {"-compose", "subject={subject%},attachment='file://{path%}'"},
         false},
        {"Evolution",
         "org.gnome.Evolution.desktop",
         "evolution %U",
         "bin/evolution",
         {"mailto:?subject={subject%}&attach={path%}"},
         false},
        {"Claws Mail",
         "claws-mail.desktop",
         "claws-mail %u",
         "bin/claws-mail",
         {"--compose", "mailto:?subject={subject%}", "--attach", "{path}"},
         false},
        {"Sylpheed",
         "sylpheed.desktop",
         "{home}/programs/sylpheed %u",
         "programs/sylpheed",
         {"--compose", "mailto:?subject={subject%}", "--attach", "{path}"},
         false},
        {"KMail",
         "org.kde.kmail2.desktop",
         "kmail -qwindowtitle %c %u",
         "bin/kmail",
         {"--subject", QString::fromUtf8(kSubject), "--attach", "file://{path%}"},
         false},
        // As snap packages and some distributions write the entry.
        {"Thunderbird, run through env",
         "thunderbird_thunderbird.desktop",
         "env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/thunderbird_thunderbird.desktop "
         "{home}/bin/thunderbird %u",
         "bin/thunderbird",
         {"-compose", "subject={subject%},attachment='file://{path%}'"},
         false},
        {"Geary",
         "org.gnome.Geary.desktop",
         "geary %U",
         "bin/geary",
         {"mailto:?subject={subject%}&attach={path%}"},
         false},
        {"Balsa",
         "balsa.desktop",
         "balsa -m %u",
         "bin/balsa",
         {"--compose=", "--attach=file://{path%}"},
         false},
        // A terminal mailer, in Debian's terminal.
        {"NeoMutt",
         "neomutt.desktop",
         "neomutt %u",
         "bin/x-terminal-emulator",
         {"-e", "neomutt", "-s", QString::fromUtf8(kSubject), "-a", "{path}", "--"},
         false},
        {"an unknown one, through xdg-email",
         "org.example.Mailer.desktop",
         "mailer %u",
         "bin/mailer",
         {"mailto:?subject=" + QString::fromUtf8(kSubject) + "&attach={path}"},
         true},
    };
    // xdg-mime names a handler only where its program is installed; the
    // terminal mailer itself is started by the terminal.
    desktop.Script("neomutt", "exit 0");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        services.StartAgain();
        QDir(Outbox()).removeRecursively();
        QString exec = row.exec;
        Handle(row.id, "Exec=" + exec.replace("{home}", home) + "\nMimeType=x-scheme-handler/mailto;\n");
        const QString standIn = desktop.ArgumentRecorder(row.standIn);

        EXPECT_EQ(Send(), SUCCESS_SUCCESS);
        const std::optional<QStringList> recorded = row.throughXdgEmail
                                                        ? StandInDesktop::WaitForArguments(standIn)
                                                        : StandInDesktop::RecordedArguments(standIn);
        ASSERT_TRUE(recorded) << "the stand-in did not run";
        QFile::remove(standIn + ".args");
        const QStringList entries = OutboxEntries();
        ASSERT_EQ(entries.size(), 1);
        const QString tail = "/mosaica/outbox/" + entries.front() + "/" + kAttachment;
        const QString copy = home + "/" + kCache + tail;
        QFile copied(copy);
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(copied.readAll(), "jpeg");

        QStringList expected;
        for (QString argument : row.expected) {
            argument.replace("{path%}", home + "/" + kCacheEncoded + tail);
            argument.replace("{path}", copy);
            argument.replace("{subject%}", kSubjectEncoded);
            expected << argument;
        }
        QStringList got = *recorded;
        if (row.throughXdgEmail) {
            for (QString& argument : got)
                argument = QUrl::fromPercentEncoding(argument.toUtf8());
        }
        EXPECT_EQ(got, expected);
    }
}

TEST_F(MailProgramsTest, AWebBrowserForMailtoGetsNothingAndTheHandOverFails)
{
    const struct {
        const char* why;
        QString id;
        QString lines;
        QString standIn;
    } rows[] = {
        {"its category", "firefox-esr.desktop",
         "Exec=firefox-esr %u\nCategories=Network;WebBrowser;\nMimeType=text/html;x-scheme-handler/mailto;\n",
         "bin/firefox-esr"},
        {"its program, for a web mail site", "userapp-Firefox-8QF3ZB.desktop",
         "Exec=firefox %u\nMimeType=x-scheme-handler/mailto;\n", "bin/firefox"},
        {"the addresses it handles", "webmail.desktop",
         "Exec=surf %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n", "bin/surf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        services.StartAgain();
        Handle(row.id, row.lines);
        const QString standIn = desktop.ArgumentRecorder(row.standIn);
        EXPECT_EQ(Send(), MAPI_E_USER_ABORT) << "no Simple MAPI with a browser for mailto";
        // A browser chosen after the start, when Simple MAPI was present.
        EXPECT_EQ(
            HandOverToMailProgram(DefaultMailProgram(), "subject", desktop.Path(kAttachment).toStdString()),
            THandOver::Failed);
        EXPECT_FALSE(StandInDesktop::RecordedArguments(standIn));
        EXPECT_TRUE(OutboxEntries().empty()) << "no copy is kept for nobody";
    }
}

} // namespace
