// The Mail command: the records handed to Simple MAPI, the notice when no
// mail program takes them, the temporary file's life, and the hand-over to a
// stand-in mail program through the real xdg-email.
#include "BoardDriver.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "StandInDesktop.h"
#include "TestServices.h"
#include "codecs/JpegCodec.h"
#include "rtl/Cp932.h"
#include "rtl/SysUtils.h"
#include "vcl/Menus.h"
#include "win32/Mapi.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The notice expected when the hand-over returns anything but success. It is compared whole, after
// conversion from UTF-8, with the box text.
const char* kNotice = "お使いのメーラーを｢通常使うメールソフト(規定のプログラム)｣に設定してください。";

// What MAPISendMail received, copied while the call lasted.
struct SeenCall {
    // Starts at 99, so a zero in the first test can only have come from the call. The reserved
    // field below works the same way.
    LHANDLE session = 99;
    ULONG_PTR parent = 0;
    FLAGS flags = 0;
    ULONG reserved = 99;
    // These three structs are shallow copies, so their string pointers are only compared with null
    // after the call. The text they point at is read into the std::string members below while the
    // call lasts.
    MapiMessage message{};
    MapiRecipDesc recipient{};
    MapiFileDesc file{};
    std::string subject, note, name, address, path;
    // Recorded during the call because the command removes the file once the hand-over returns, so
    // a later check could not tell whether it ever existed.
    bool fileExisted = false;
    // The size of the decoded attachment. It stays an empty QSize when no bytes were read.
    QSize picture;
};

// Formats the time in local time as year, month, day, hour and minute: twelve digits, well inside
// the 24-byte buffer. A stamp plus ".jpg" is therefore 16 characters long.
std::string Stamp(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &local);
    return text;
}

class MailCommandTest : public ::testing::Test {
protected:
    // The command makes its private folder under the scratch directory, which lets ScratchEmpty
    // show that the folder and its file were removed.
    void SetUp() override { services.SetPrivateFolderParent(scratch.path().toStdString()); }
    void Mail()
    {
        // Triggers the menu item's action as a user's choice would. Settle then runs before any
        // result is checked.
        board.Form().M1->Action()->trigger();
        Settle();
    }
    // Answers every hand-over with this result, recording the call.
    void HandOverWith(ULONG result)
    {
        // Replaces any earlier callback, so calling this again only changes the result. The calls
        // list keeps growing until a test clears it.
        services.SetSendMail([this, result](LHANDLE s, ULONG_PTR p, MapiMessage* m, FLAGS f, ULONG r) {
            SeenCall c;
            c.session = s, c.parent = p, c.flags = f, c.reserved = r;
            c.message = *m;
            // Reads only the first recipient and the first file. The tests assert that both counts
            // are 1.
            c.recipient = m->lpRecips[0];
            c.file = m->lpFiles[0];
            c.subject = m->lpszSubject, c.note = m->lpszNoteText;
            c.name = m->lpRecips[0].lpszName, c.address = m->lpRecips[0].lpszAddress;
            c.path = m->lpFiles[0].lpszPathName;
            c.fileExisted = fs::exists(c.path);
            const std::vector<unsigned char> bytes = ReadBytes(c.path);
            if (!bytes.empty())
                c.picture = DecodeJpeg(bytes.data(), bytes.size()).size();
            calls.push_back(c);
            // Lets a test act in the middle of the hand-over, as the clock test does to move time
            // past the minute.
            if (onCall)
                onCall();
            return result;
        });
    }
    bool ScratchEmpty() const
    {
        // Hidden makes dot files count too. Dot and dot-dot are left out, so an empty folder reads
        // as empty.
        return QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Members are built in declaration order, services and scratch before board, and destroyed in
    // reverse, so the board goes first.
    TTestServices services;
    QTemporaryDir scratch;
    std::vector<SeenCall> calls;
    std::function<void()> onCall;
    ModalWatcher modals;
    BoardDriver board;
};

TEST_F(MailCommandTest, HandsOverTheRecordsAndRemovesItsFile)
{
    // Every check after Mail() reads the single recorded call. Beeps are counted relative to the
    // value taken before the command.
    HandOverWith(SUCCESS_SUCCESS);
    const int beeps = services.Beeps();
    Mail();
    ASSERT_EQ(calls.size(), 1u);
    const SeenCall& c = calls.front();
    EXPECT_EQ(c.session, 0u);
    // The parent must be the application handle, and the next line rules out the main form's
    // handle.
    EXPECT_EQ(c.parent, reinterpret_cast<ULONG_PTR>(Application->Handle()));
    EXPECT_NE(c.parent, reinterpret_cast<ULONG_PTR>(board.Form().Handle()));
    EXPECT_EQ(c.flags, 0x0Bu);
    EXPECT_EQ(c.reserved, 0u);

    EXPECT_EQ(c.message.ulReserved, 0u);
    EXPECT_EQ(c.subject, Cp932("(添付画像あり)"));
    // Checked as a pointer first, because note alone holds only the copied text and cannot show
    // the pointer was set.
    ASSERT_NE(c.message.lpszNoteText, nullptr);
    EXPECT_EQ(c.note, "");
    EXPECT_EQ(c.message.lpszMessageType, nullptr);
    EXPECT_EQ(c.message.lpszDateReceived, nullptr);
    EXPECT_EQ(c.message.lpszConversationID, nullptr);
    EXPECT_EQ(c.message.flFlags, 0u);
    EXPECT_EQ(c.message.lpOriginator, nullptr);
    EXPECT_EQ(c.message.nRecipCount, 1u);
    EXPECT_EQ(c.message.nFileCount, 1u);

    EXPECT_EQ(c.recipient.ulReserved, 0u);
    EXPECT_EQ(c.recipient.ulRecipClass, MAPI_TO);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.address, "");
    EXPECT_EQ(c.recipient.ulEIDSize, 0u);
    EXPECT_EQ(c.recipient.lpEntryID, nullptr);

    EXPECT_EQ(c.file.ulReserved, 0u);
    EXPECT_EQ(c.file.flFlags, 0u);
    EXPECT_EQ(c.file.nPosition, 0xFFFFFFFFu);
    EXPECT_EQ(c.file.lpszFileName, nullptr);
    EXPECT_EQ(c.file.lpFileType, nullptr);

    // The attachment was the board, named after the minute, in a private folder.
    EXPECT_TRUE(c.fileExisted);
    EXPECT_EQ(c.picture, QSize(480, 360));
    // Twelve digits from the %Y%m%d%H%M stamp plus four for ".jpg" give 16.
    EXPECT_EQ(fs::path(c.path).filename().string().size(), 16u);
    EXPECT_EQ(fs::path(c.path).extension(), ".jpg");
    // Two parent steps: the file sits in a folder of its own directly inside scratch.
    EXPECT_EQ(fs::path(c.path).parent_path().parent_path(), fs::path(scratch.path().toStdString()));

    // The command has returned by now, so the file and its folder must both be gone.
    EXPECT_FALSE(fs::exists(c.path));
    EXPECT_TRUE(ScratchEmpty()) << "the command's folder must go with its file";
    // A successful hand-over neither beeps nor shows a box.
    EXPECT_EQ(services.Beeps(), beeps);
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(MailCommandTest, AnyOtherResultBeepsAndNoticesBeforeTheFileGoes)
{
    // A user abort and a plain failure must behave the same way.
    for (ULONG result : {MAPI_E_USER_ABORT, MAPI_E_FAILURE}) {
        SCOPED_TRACE(result);
        // Each pass resets the recorded calls and boxes. HandOverWith then swaps in the new
        // result.
        calls.clear();
        modals.Clear();
        HandOverWith(result);
        bool fileDuringNotice = false;
        // Runs while the notice is open. It notes whether the attachment still exists at that
        // moment, then presses the box's only button to close it.
        modals.Answer([&](QWidget* w) {
            fileDuringNotice = !calls.empty() && fs::exists(calls.front().path);
            qobject_cast<QMessageBox*>(w)->buttons().front()->click();
        });
        const int beeps = services.Beeps();
        Mail();
        EXPECT_EQ(services.Beeps(), beeps + 1);
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const SeenBox& box = modals.Boxes().front();
        EXPECT_EQ(box.text, QString::fromUtf8(kNotice));
        EXPECT_EQ(box.title, QString::fromUtf8("モザイカ"));
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QStringList({"OK"}));
        // The file was still there while the notice showed, and the check below shows it was gone
        // after the notice closed.
        EXPECT_TRUE(fileDuringNotice);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(fs::exists(calls.front().path));
        EXPECT_TRUE(ScratchEmpty());
    }
}

TEST_F(MailCommandTest, TheStartingMinuteNamesTheFileThroughout)
{
    // Rounds a fixed epoch time down to a whole minute and adds 59. During the hand-over, onCall
    // moves the clock one second on, across a minute boundary.
    const std::time_t start = 1'700'000'000 - (1'700'000'000 % 60) + 59; // hh:mm:59
    std::time_t clock = start;
    services.SetClock([&] { return clock; });
    HandOverWith(SUCCESS_SUCCESS);
    onCall = [&] { clock = start + 1; };
    Mail();
    ASSERT_EQ(calls.size(), 1u);
    // The name keeps the starting minute, so it comes from the time read before the hand-over, not
    // during it. The next line shows the two stamps really differ.
    EXPECT_EQ(fs::path(calls.front().path).filename().string(), Stamp(start) + ".jpg");
    EXPECT_NE(Stamp(start), Stamp(start + 1));
    EXPECT_FALSE(fs::exists(calls.front().path));
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(MailCommandTest, ATemporaryLocationThatCannotBeWrittenStopsTheCommand)
{
    // Mode 0555 keeps anything from being made inside locked. The second parent does not exist at
    // all.
    const std::string locked = scratch.filePath("locked").toStdString();
    fs::create_directories(locked);
    chmod(locked.c_str(), 0555);
    for (const std::string& parent : {locked, scratch.filePath("missing").toStdString()}) {
        SCOPED_TRACE(parent);
        modals.Clear();
        // Re-pointed on each pass. The hand-over callback is set so that any call would be
        // recorded, and none may be.
        services.SetPrivateFolderParent(parent);
        HandOverWith(SUCCESS_SUCCESS);
        const int beeps = services.Beeps();
        Mail();
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(services.Beeps(), beeps);
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const std::string text = modals.Boxes().front().text.toStdString();
        // rfind at position 0 is a starts-with check. The box names a path in the given parent
        // whose last part begins with mosaica-.
        EXPECT_EQ(text.rfind("ファイル " + parent + "/mosaica-", 0), 0u) << text;
        // An ends-with check on the cannot-create wording.
        EXPECT_EQ(text.substr(text.size() - std::string(" を作成できません.").size()), " を作成できません.");
        EXPECT_EQ(modals.Boxes().front().icon, QMessageBox::Critical);
    }
    // If the locked folder exists, nothing may have been created inside it.
    if (fs::exists(locked)) {
        EXPECT_TRUE(fs::is_empty(locked));
    }
    // Write permission is restored so the scratch directory can be removed at the end.
    chmod(locked.c_str(), 0755);
}

TEST_F(MailCommandTest, AFailingWriteStopsTheCommandAndLeavesNothing)
{
    struct Row {
        TFileStep fault;
        // Create and Rename faults give the cannot-create wording. Write and Close faults give the
        // cannot-write wording.
        const char* ending;
    };
    const Row rows[] = {
        {TFileStep::Create, " を作成できません."},
        {TFileStep::Write, " に書き込めません."},
        {TFileStep::Rename, " を作成できません."},
        {TFileStep::Close, " に書き込めません."},
    };
    // Set once and never cleared, because calls must stay empty in every row.
    HandOverWith(SUCCESS_SUCCESS);
    const QImage before = board.Snapshot();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.fault));
        modals.Clear();
        const int beeps = services.Beeps();
        // Arms one failing step for this command only. It is disarmed right after, so each row
        // starts unfaulted.
        services.ArmFileFault(row.fault);
        Mail();
        services.ArmFileFault(std::nullopt);
        EXPECT_TRUE(calls.empty()) << "no hand-over";
        EXPECT_EQ(services.Beeps(), beeps);
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const std::string text = modals.Boxes().front().text.toStdString();
        // The path starts under scratch, the private folder's parent. The next check finds .jpg
        // followed by the row's wording.
        EXPECT_EQ(text.rfind("ファイル " + scratch.path().toStdString() + "/mosaica-", 0), 0u) << text;
        EXPECT_NE(text.find(".jpg" + std::string(row.ending)), std::string::npos) << text;
        EXPECT_TRUE(ScratchEmpty()) << "no file or folder is left";
        // A failed write must not change what the board shows.
        EXPECT_EQ(board.Snapshot(), before);
    }
}

// A desktop of the test's own, where a stand-in mail program records the
// address it is started with once it is registered.
class MailHandOverTest : public MailCommandTest {
protected:
    // After registration, the desktop's mail program takes mailto addresses.
    void RegisterMailer() { desktop.RegisterHandler("mailto"); }

    // Built after the base fixture's members and destroyed before them.
    StandInDesktop desktop;
};

TEST_F(MailHandOverTest, TheMailProgramGetsTheSubjectAndABoardThatOutlivesTheCommand)
{
    RegisterMailer();
    const int beeps = services.Beeps();
    const std::string stamp = Stamp(std::time(nullptr));
    Mail();
    // Waits until the mail program has recorded the address it was started with.
    const QUrl mailto(desktop.WaitForAddress("mailto"));
    ASSERT_EQ(mailto.scheme(), "mailto");
    // An empty path means the address names no recipient.
    EXPECT_TRUE(mailto.path().isEmpty()) << "no address";
    const QUrlQuery query(mailto);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8("(添付画像あり)"));
    const QString attached = query.queryItemValue("attach", QUrl::FullyDecoded);
    // The attachment may arrive as a file URL or as a plain path. Both are turned into a local
    // path.
    const QString file = attached.startsWith("file://") ? QUrl(attached).toLocalFile() : attached;
    // Only the first ten digits are compared, down to the hour. A minute ticking over between
    // reading the clock and running the command therefore does not fail the test.
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QString::fromStdString(stamp.substr(0, 10))));
    EXPECT_EQ(QFileInfo(file).fileName().size(), 16);
    const std::vector<unsigned char> bytes = ReadBytes(file.toStdString());
    ASSERT_FALSE(bytes.empty()) << "the attachment must outlive the command";
    EXPECT_EQ(DecodeJpeg(bytes.data(), bytes.size()).size(), QSize(480, 360));
    // The attachment handed on lives under the desktop's cache, so it outlives the command's
    // private folder in scratch, which is checked empty below.
    EXPECT_TRUE(file.startsWith(desktop.Path("cache")));
    EXPECT_EQ(services.Beeps(), beeps);
    EXPECT_TRUE(modals.Boxes().empty());
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(MailHandOverTest, WithoutAMailProgramTheNoticeStaysForTheWholeRun)
{
    const int beeps = services.Beeps();
    Mail();
    ASSERT_EQ(modals.Boxes().size(), 1u);
    EXPECT_EQ(modals.Boxes().front().text, QString::fromUtf8(kNotice));
    EXPECT_EQ(services.Beeps(), beeps + 1);
    EXPECT_TRUE(ScratchEmpty());

    // A mail program registered later does not help until the next start.
    RegisterMailer();
    Mail();
    EXPECT_EQ(modals.Boxes().size(), 2u);
    EXPECT_EQ(services.Beeps(), beeps + 2);
    // Nothing was recorded for mailto, so the program registered during the run was never started.
    EXPECT_FALSE(QFile::exists(desktop.Recorded("mailto")));
}

} // namespace
