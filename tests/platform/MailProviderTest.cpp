// The mail provider's hand-over rule, with stand-ins for xdg-email and
// xdg-mime on the PATH: an xdg-email that fails at once is not a hand-over,
// one still running after a few seconds has its compose window up and is;
// meanwhile the windows paint but take no input. The copy for the mail
// program stays whatever the outcome, and the program runs in a session of
// its own.
#include "BoardDriver.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "StandInDesktop.h"
#include "TestServices.h"
#include "win32/Mapi.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class MailProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        desktop.Environment().Set("PATH", desktop.Path("bin") + ":" + QString::fromUtf8(path ? path : ""));
        Script("xdg-mime", "echo mailer.desktop");
        StandInDesktop::Write(desktop.Path("202401010000.jpg"), "jpeg");
    }
    void Script(const QString& name, const QString& body) { desktop.Script(name, body); }
    ULONG Send()
    {
        std::string subject = "subject";
        std::string empty;
        std::string path = desktop.Path("202401010000.jpg").toStdString();
        MapiFileDesc file{0, 0, 0xFFFFFFFF, path.data(), nullptr, nullptr};
        MapiRecipDesc to{0, MAPI_TO, empty.data(), empty.data(), 0, nullptr};
        MapiMessage message{0, subject.data(), empty.data(), nullptr, nullptr, nullptr, 0, nullptr, 1, &to,
                            1, &file};
        return MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0);
    }

    StandInDesktop desktop;
    // As at a new start: Simple MAPI's presence is decided at the first Send.
    TTestServices services;
};

TEST_F(MailProviderTest, AnXdgEmailThatFailsAtOnceIsNoHandOver)
{
    Script("xdg-email", "exit 3");
    EXPECT_NE(Send(), SUCCESS_SUCCESS);
}

TEST_F(MailProviderTest, AnXdgEmailThatSucceedsIsAHandOver)
{
    Script("xdg-email", "exit 0");
    EXPECT_EQ(Send(), SUCCESS_SUCCESS);
}

TEST_F(MailProviderTest, AnXdgEmailStillRunningHasHandedOverAndTheBoardTookNoInput)
{
    Script("xdg-email", "exec sleep 8");
    BoardDriver board;
    bool enabledDuringWait = true;
    QTimer::singleShot(1000, [&] { enabledDuringWait = board.Form().Widget()->isEnabled(); });
    EXPECT_EQ(Send(), SUCCESS_SUCCESS);
    EXPECT_FALSE(enabledDuringWait);
    EXPECT_TRUE(board.Form().Widget()->isEnabled());
}

TEST_F(MailProviderTest, AFailedHandOverKeepsTheCopyForAMailProgramThatOpensLate)
{
    Script("xdg-email", "exit 3");
    EXPECT_NE(Send(), SUCCESS_SUCCESS);
    const QDir outbox(desktop.Path("cache/mosaica/outbox"));
    const QStringList entries = outbox.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QFile::exists(outbox.filePath(entries.front() + "/202401010000.jpg")));
}

TEST_F(MailProviderTest, GearyPassingTheMessageToItsRunningSelfHasHandedOver)
{
    // Geary already running takes the message and the new one ends with 255.
    QDir().mkpath(desktop.Path("data/applications"));
    StandInDesktop::Write(desktop.Path("data/applications/org.gnome.Geary.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Geary\nExec=geary %U\n");
    Script("xdg-mime", "echo org.gnome.Geary.desktop");
    Script("geary", "exit 255");
    EXPECT_EQ(Send(), SUCCESS_SUCCESS);
}

TEST_F(MailProviderTest, TheMailProgramRunsInASessionOfItsOwn)
{
    // So that closing the terminal the board was started from leaves the
    // compose window alone.
    Script("xdg-email", "ps -o sid= -p $$ | tr -d ' ' > '" + desktop.Path("sid") + "'");
    EXPECT_EQ(Send(), SUCCESS_SUCCESS);
    QFile recorded(desktop.Path("sid"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QByteArray session = recorded.readAll().trimmed();
    ASSERT_FALSE(session.isEmpty());
    EXPECT_NE(session.toLong(), static_cast<long>(::getsid(0)));
}

TEST_F(MailProviderTest, NoMailProgramForMailtoMeansNoSimpleMapi)
{
    Script("xdg-mime", "exit 0");
    Script("xdg-email", "touch '" + desktop.Path("ran") + "'");
    EXPECT_EQ(Send(), MAPI_E_USER_ABORT);
    EXPECT_FALSE(QFile::exists(desktop.Path("ran")));
}

} // namespace
