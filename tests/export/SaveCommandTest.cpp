// The Save command driven as a user would: the save dialog typed into, the
// confirmation answered, and the written file read back.
#include "BoardDriver.h"
#include "BoardSnapshot.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "TestServices.h"
#include "codecs/JpegCodec.h"
#include "rtl/Cp932.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "vcl/Menus.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Button texts with their accelerator marks, compared exactly as the box shows them.
const QString kYes = QString::fromUtf8("はい(&Y)");
const QString kNo = QString::fromUtf8("いいえ(&N)");

// Mean absolute difference per channel between two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b, QRect area)
{
    // Visits every pixel of area, right and bottom edges included. It adds the absolute red, green
    // and blue differences and divides by three values per pixel. For the 22 by 21 badge that is
    // 1386 pixels and 4158 values, so the result runs from 0 to 255.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

class SaveCommandTest : public ::testing::Test {
protected:
    QString Folder() const { return dir.path(); }
    std::string PathOf(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    static QImage Decoded(const std::string& path)
    {
        const std::vector<unsigned char> bytes = ReadBytes(path);
        return DecodeJpeg(bytes.data(), bytes.size());
    }
    // Chooses the menu item, as from the menu or by Ctrl+S.
    void Save()
    {
        board.Form().Save1->Action()->trigger();
        Settle();
    }
    // Writes the picture as a 24-bit BMP into the temporary folder, named after the cell. It then
    // hovers that cell and drops the file on it as a drag would.
    void PutPicture(int cell, const QImage& picture)
    {
        const std::string path = PathOf("cell" + std::to_string(cell) + ".bmp");
        WriteBmp24(path, picture);
        board.HoverCell(cell);
        board.Drop({path});
    }

    // Declared first, so the folder is created before the board and removed after it.
    QTemporaryDir dir;
    ModalWatcher modals;
    BoardDriver board;
};

TEST_F(SaveCommandTest, TypedNameGetsJpgAndTheFileIsTheBoard)
{
    QImage stripes(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            stripes.setPixel(x, y, x < 20 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
    // Left half red and right half blue. The saved file can then show the colours were not swapped
    // and the halves stay in order.
    PutPicture(5, stripes);
    const QImage screen = board.Snapshot();
    // Typed without an extension. The file is then expected as board.jpg.
    modals.Answer(answer::TypeFileName(Folder(), "board"));
    Save();
    ASSERT_TRUE(modals.AllAnswered());
    const std::string path = PathOf("board.jpg");
    ASSERT_TRUE(fs::exists(path));
    const QImage file = Decoded(path);
    ASSERT_EQ(file.size(), QSize(480, 360));
    // The light-yellow panel keeps its colours: red and blue are not exchanged.
    const QColor yellow(file.pixel(240, 60));
    // The tolerances allow for JPEG loss.
    EXPECT_NEAR(yellow.red(), 255, 4);
    EXPECT_NEAR(yellow.green(), 255, 4);
    EXPECT_NEAR(yellow.blue(), 185, 6);
    // The picture is where and as it is on screen, badges included.
    EXPECT_LT(MeanDifference(file, screen, QRect(0, 0, 480, 360)), 3.0);
    // (200,200) falls in the red half and (280,200) in the blue half of the picture dropped on
    // cell 5.
    EXPECT_GT(qRed(file.pixel(200, 200)), 150);
    EXPECT_GT(qBlue(file.pixel(280, 200)), 150);
    EXPECT_TRUE(modals.Boxes().empty());

    // The layout marks of the encoder's settings: JFIF, quality 80, 480 x 360.
    const std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 200u);
    // Every JPEG starts with the start-of-image marker FF D8.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    // Bytes 6 to 10 come after the SOI marker, the APP0 marker and its two-byte length. They hold
    // the JFIF identifier and its terminating zero.
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
    // A quantisation table header: marker FF DB, then length 0x43 (67 = 2 length bytes + 1 table
    // byte + 64 entries), then table 0 or 1, then its first entry. Under the usual libjpeg
    // scaling, quality 80 keeps 40 percent of the standard tables, so their first entries 16 and
    // 17 become 6 and 7.
    const unsigned char dqt0[] = {0xFF, 0xDB, 0x00, 0x43, 0x00, 6};
    const unsigned char dqt1[] = {0xFF, 0xDB, 0x00, 0x43, 0x01, 7};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(dqt0), std::end(dqt0)), bytes.end());
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(dqt1), std::end(dqt1)), bytes.end());
    const JpegHeader header = ReadJpegHeader(bytes.data(), bytes.size());
    EXPECT_EQ(header.width, 480);
    EXPECT_EQ(header.height, 360);
    // Baseline, not progressive.
    EXPECT_FALSE(header.progressive);
}

TEST_F(SaveCommandTest, BadgesAreInTheFileAsOnScreen)
{
    modals.Answer(answer::TypeFileName(Folder(), "with.jpg"));
    Save();
    board.Form().N8Click(nullptr);
    Settle();
    modals.Answer(answer::TypeFileName(Folder(), "without.jpg"));
    Save();
    const QImage with = Decoded(PathOf("with.jpg"));
    const QImage without = Decoded(PathOf("without.jpg"));
    // The top-left corner where a badge is drawn. With badges, this corner must differ from the
    // second save by more than 3 on average.
    const QRect badge(4, 4, 22, 21);
    EXPECT_GT(MeanDifference(with, without, badge), 3.0);
    // Without badges the corner is the plain white panel.
    EXPECT_LT(MeanDifference(without, QImage(480, 360, QImage::Format_RGB32), badge), 256.0);
    // Near-white at the badge area's centre once badges are gone.
    EXPECT_GT(qGray(without.pixel(12, 12)), 245);
}

TEST_F(SaveCommandTest, TwoSavesWithoutChangesGiveTheSamePicture)
{
    // The dropped picture gives the board content. Both saves must produce identical bytes, so the
    // output depends only on the board.
    PutPicture(1, QImage(8, 8, QImage::Format_RGB32));
    modals.Answer(answer::TypeFileName(Folder(), "first.jpg"));
    Save();
    modals.Answer(answer::TypeFileName(Folder(), "second.jpg"));
    Save();
    EXPECT_EQ(ReadBytes(PathOf("first.jpg")), ReadBytes(PathOf("second.jpg")));
}

TEST_F(SaveCommandTest, CancelWritesNothingAndTheNextSaveOffersTheLastPath)
{
    modals.Answer(answer::CancelFileDialog());
    Save();
    // A cancel leaves the folder without files and shows no box.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(modals.Boxes().empty());

    modals.Answer(answer::TypeFileName(Folder(), "kept.jpg"));
    Save();
    QString offered;
    // This cancel records what the dialog offered: the full path of the last successful save.
    modals.Answer(answer::CancelFileDialog(&offered));
    Save();
    EXPECT_EQ(offered.toStdString(), PathOf("kept.jpg"));
}

TEST_F(SaveCommandTest, AnotherExtensionIsWrittenAsGivenWithJpegContent)
{
    // The .bmp name is kept as typed: no .jpg is added, and the bytes are still JPEG.
    modals.Answer(answer::TypeFileName(Folder(), "board.bmp"));
    Save();
    const std::vector<unsigned char> bytes = ReadBytes(PathOf("board.bmp"));
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_FALSE(fs::exists(PathOf("board.bmp.jpg")));
}

TEST_F(SaveCommandTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const std::string path = PathOf("old.jpg");
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    struct Row {
        const char* how;
        std::function<void(QWidget*)> answer;
        bool replaced;
    };
    // No, Esc and the close box keep the old file. Enter replaces it because Yes is the default
    // button, as checked below.
    const Row rows[] = {
        {"No", answer::Click(kNo), false},    {"Esc", answer::Press(Qt::Key_Escape), false},
        {"close", answer::CloseBox(), false}, {"Enter", answer::Press(Qt::Key_Return), true},
        {"Yes", answer::Click(kYes), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // The old bytes are written again before each row, so every row starts from the same file.
        WriteBytes(path, old);
        modals.Clear();
        modals.Answer(answer::TypeFileName(Folder(), "old.jpg"));
        modals.Answer(row.answer);
        Save();
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const SeenBox& box = modals.Boxes().front();
        EXPECT_EQ(box.title, QString::fromUtf8("確認"));
        EXPECT_EQ(box.icon, QMessageBox::Question);
        EXPECT_EQ(box.text.toStdString(), path + " は既に存在します。\n上書きしますか？");
        EXPECT_EQ(box.buttons, QStringList({kYes, kNo}));
        EXPECT_EQ(box.defaultButton, kYes);
        EXPECT_EQ(box.escapeButton, kNo);
        const std::vector<unsigned char> now = ReadBytes(path);
        if (row.replaced) {
            ASSERT_GT(now.size(), 2u);
            // FF is the first byte of the JPEG start-of-image marker, which is enough to tell new
            // bytes from "old".
            EXPECT_EQ(now[0], 0xFF);
        } else {
            EXPECT_EQ(now, old);
        }
    }
}

TEST_F(SaveCommandTest, FailingDestinationsSayWhyAndKeepTheOldFile)
{
    TTestServices services;
    fs::create_directories(PathOf("locked"));
    fs::create_directories(PathOf("open"));
    WriteBytes(PathOf("readonly.jpg"), {'o', 'l', 'd'});
    WriteBytes(PathOf("open/full.jpg"), {'o', 'l', 'd'});
    // Rewritten in place: in a write-protected folder, and with a second name.
    WriteBytes(PathOf("locked/inplace.jpg"), {'o', 'l', 'd'});
    WriteBytes(PathOf("open/linked.jpg"), {'o', 'l', 'd'});
    // twin.jpg is a second name for the same file. On failure, both names must still hold the old
    // bytes.
    fs::create_hard_link(PathOf("open/linked.jpg"), PathOf("open/twin.jpg"));
    // A read-only file and a write-protected folder fail without any injected fault.
    chmod(PathOf("readonly.jpg").c_str(), 0444);
    chmod(PathOf("locked").c_str(), 0555);
    struct Row {
        std::string folder;
        std::string name;
        std::optional<TFileStep> fault;
        const char* message; // %s is the path
        bool existed;
    };
    // The first three rows fail at their destination alone. The rest arm one failing step. On an
    // in-place file, Reserve and Write both give the cannot-write wording.
    const Row rows[] = {
        {"missing", "board.jpg", std::nullopt, "ファイル %s を作成できません.", false},
        {"locked", "board.jpg", std::nullopt, "ファイル %s を作成できません.", false},
        {"", "readonly.jpg", std::nullopt, "ファイル %s を作成できません.", true},
        {"open", "full.jpg", TFileStep::Write, "ファイル %s に書き込めません.", true},
        {"open", "new.jpg", TFileStep::Write, "ファイル %s に書き込めません.", false},
        {"open", "full.jpg", TFileStep::Create, "ファイル %s を作成できません.", true},
        {"open", "full.jpg", TFileStep::Rename, "ファイル %s を作成できません.", true},
        {"open", "full.jpg", TFileStep::Close, "ファイル %s に書き込めません.", true},
        {"locked", "inplace.jpg", TFileStep::Create, "ファイル %s を作成できません.", true},
        {"locked", "inplace.jpg", TFileStep::Reserve, "ファイル %s に書き込めません.", true},
        {"locked", "inplace.jpg", TFileStep::Write, "ファイル %s に書き込めません.", true},
        {"open", "linked.jpg", TFileStep::Reserve, "ファイル %s に書き込めません.", true},
        {"open", "linked.jpg", TFileStep::Write, "ファイル %s に書き込めません.", true},
    };
    const QImage boardBefore = board.Snapshot();
    for (const Row& row : rows) {
        // An empty folder field means the test's folder itself.
        const std::string folder = row.folder.empty() ? Folder().toStdString() : PathOf(row.folder);
        const std::string path = folder + "/" + row.name;
        SCOPED_TRACE(path);
        const std::vector<unsigned char> before =
            row.existed ? ReadBytes(path) : std::vector<unsigned char>();
        // Entries are counted first, so a leftover temporary file would show as one more entry
        // afterwards.
        const auto entriesBefore = fs::exists(folder) ? std::distance(fs::directory_iterator(folder), {}) : 0;
        modals.Clear();
        modals.Answer(answer::TypeFileName(QString::fromStdString(folder), QString::fromStdString(row.name)));
        // An existing file first raises the confirmation, answered Yes so the write is attempted.
        if (row.existed)
            modals.Answer(answer::Click(kYes));
        services.ArmFileFault(row.fault);
        Save();
        services.ArmFileFault(std::nullopt);
        ASSERT_FALSE(modals.Boxes().empty());
        // The last box is the error, shown after any confirmation.
        const SeenBox& error = modals.Boxes().back();
        std::string expected = row.message;
        // Puts the full path in place of %s.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(error.text.toStdString(), expected);
        EXPECT_EQ(error.title, QString::fromUtf8("モザイカ"));
        EXPECT_EQ(error.icon, QMessageBox::Critical);
        if (row.existed) {
            EXPECT_EQ(ReadBytes(path), before);
            // Both names of the hard-linked file keep the old bytes.
            if (row.name == "linked.jpg") {
                EXPECT_EQ(ReadBytes(folder + "/twin.jpg"), before);
            }
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
        if (fs::exists(folder)) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), entriesBefore)
                << "a partial file was left";
        }
        EXPECT_EQ(board.Snapshot(), boardBefore) << "the board changed";
    }
    // Permissions are restored so the temporary folder can be removed.
    chmod(PathOf("locked").c_str(), 0755);
}

TEST_F(SaveCommandTest, AFolderOfThatNameCannotBeCreated)
{
    // A folder takes up the target name.
    const std::string path = PathOf("taken.jpg");
    fs::create_directories(path);
    const TBoardExportObjects objects;
    // The board is captured before WriteBoardJpeg is called directly, without dialogs, as is done
    // again further down.
    CaptureBoard(board.Form());
    try {
        WriteBoardJpeg(board.Form(), path, objects.Jpeg(), objects.Bitmap());
        FAIL() << "a folder was written over";
    } catch (const EFCreateError& e) {
        // The exception text has no final full stop, unlike the box texts checked above.
        EXPECT_EQ(e.MessageUtf8(), "ファイル " + path + " を作成できません");
    }
    // The folder survives untouched.
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(SaveCommandTest, ASymbolicLinkIsFollowedAndPermissionsKept)
{
    const std::string target = PathOf("real.jpg");
    WriteBytes(target, {'o', 'l', 'd'});
    // Mode 0640 differs from what a new file would get, so the mode check can tell the permissions
    // were kept.
    chmod(target.c_str(), 0640);
    fs::create_symlink(target, PathOf("link.jpg"));
    modals.Answer(answer::TypeFileName(Folder(), "link.jpg"));
    modals.Answer(answer::Click(kYes));
    Save();
    // The link is followed: it stays a link, the target gets the JPEG, and the target keeps mode
    // 0640.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.jpg")));
    EXPECT_EQ(ReadBytes(target)[0], 0xFF);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ---- Rewriting in place --------------------------------------------------------

// Where a file is rewritten in place rather than replaced by a new one.
enum class InPlace { WriteProtectedFolder, SecondHardLink };

// Makes the folder and an old file of `size` bytes in it that a save must
// rewrite in place; gives the file's path. The second name is "twin.jpg".
std::string InPlaceFile(const std::string& folder, InPlace why, std::size_t size)
{
    fs::create_directories(folder);
    std::string path = folder + "/old.jpg";
    // Filled with a to z repeating, for example "abc" for size 3, so old bytes are easy to tell
    // from JPEG.
    std::vector<unsigned char> old(size);
    for (std::size_t i = 0; i < size; ++i)
        old[i] = static_cast<unsigned char>('a' + i % 26);
    WriteBytes(path, old);
    if (why == InPlace::SecondHardLink)
        fs::create_hard_link(path, folder + "/twin.jpg");
    return path;
}

// Must come after InPlaceFile, which needs to create files in the folder.
void LockIfAsked(const std::string& folder, InPlace why)
{
    if (why == InPlace::WriteProtectedFolder)
        chmod(folder.c_str(), 0555);
}

// Gives 0 when stat fails, so a vanished file reads as a changed inode.
ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct InPlaceCase {
    const char* name;
    InPlace why;
    std::size_t oldSize;
};

// Lets gtest print a case by its name.
void PrintTo(const InPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveInPlaceTest : public SaveCommandTest, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(SaveInPlaceTest, TheSameFileHoldsExactlyTheNewBytes)
{
    const InPlaceCase& c = GetParam();
    PutPicture(5, QImage(QSize(40, 30), QImage::Format_RGB32));
    // The same board saved as a new file, for the bytes it must come to.
    modals.Answer(answer::TypeFileName(Folder(), "reference.jpg"));
    Save();
    const std::vector<unsigned char> expected = ReadBytes(PathOf("reference.jpg"));
    // Over 1000 bytes, so the 3-byte old file is shorter than the new bytes and the 200000-byte
    // one is longer. The longer old file must be cut down to the new size.
    ASSERT_GT(expected.size(), 1000u);

    const std::string folder = PathOf("place");
    const std::string path = InPlaceFile(folder, c.why, c.oldSize);
    // Locked only after the old file, and its twin, exist.
    LockIfAsked(folder, c.why);
    const ino_t inode = InodeOf(path);
    modals.Answer(answer::TypeFileName(QString::fromStdString(folder), "old.jpg"));
    modals.Answer(answer::Click(kYes));
    Save();
    // Unlocked before the checks, so the folder can be listed and later removed.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(modals.Boxes().size(), 1u) << "only the confirmation";
    // The same inode means the bytes went into the existing file, not into a new one renamed over
    // it.
    EXPECT_EQ(InodeOf(path), inode) << "not rewritten in place";
    EXPECT_EQ(ReadBytes(path), expected);
    if (c.why == InPlace::SecondHardLink) {
        EXPECT_EQ(ReadBytes(folder + "/twin.jpg"), expected);
    }
    // One entry, or two with the twin, so no side file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), c.why == InPlace::SecondHardLink ? 2 : 1);
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveInPlaceTest,
    ::testing::Values(InPlaceCase{"ShorterInAWriteProtectedFolder", InPlace::WriteProtectedFolder, 3},
                      InPlaceCase{"LongerInAWriteProtectedFolder", InPlace::WriteProtectedFolder, 200000},
                      InPlaceCase{"ShorterWithASecondName", InPlace::SecondHardLink, 3},
                      InPlaceCase{"LongerWithASecondName", InPlace::SecondHardLink, 200000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A real full disk, a real limit ------------------------------------------------

// A tmpfs of `size` bytes mounted over a folder for the test's duration.
class SmallDisk {
public:
    // Mounting needs the right to mount. On failure, mounted_ stays false and errno is kept for
    // the skip message.
    SmallDisk(const std::string& at, std::size_t size) : at_(at)
    {
        fs::create_directories(at);
        // The size option gives a fixed capacity; with 512 * 1024 it reads size=524288.
        const std::string options = "size=" + std::to_string(size) + ",mode=0755";
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDisk()
    {
        // Unmounts only what this object mounted. MNT_DETACH detaches the mount even if it is
        // still in use.
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    int Error() const { return error_; }

    // Takes up every block that is left.
    void Fill() const
    {
        const int fd = ::open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<unsigned char> block(4096, 'f');
        // Writes 4096-byte blocks until a write fails or writes nothing. errno is read before
        // close, which could change it, and must be ENOSPC.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const int full = errno;
        ::close(fd);
        ASSERT_EQ(full, ENOSPC);
    }

private:
    std::string at_;
    bool mounted_ = false;
    int error_ = 0;
};

// The largest file this process may write, set for a scope. Writing past it
// fails with EFBIG as a quota does, and unlike a full disk it is not seen when
// blocks are reserved. The SIGXFSZ that comes with it is left at its default,
// which ends the process: the save itself must keep it from doing so.
class FileSizeLimit {
public:
    // Only the soft limit changes and the hard limit is kept. The destructor restores the saved
    // pair.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
};

enum class Limit { FullDisk, FileSize };

struct LimitCase {
    const char* name;
    Limit limit;
    InPlace why;
    std::size_t oldSize;
    bool fits; // the new bytes fit in the blocks the old file has
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveAtTheLimitTest : public SaveCommandTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SaveAtTheLimitTest, LeavesTheOldFileByteForByteOrHoldsTheNewOne)
{
    const LimitCase& c = GetParam();
    const TBoardExportObjects objects;
    CaptureBoard(board.Form());
    WriteBoardJpeg(board.Form(), PathOf("reference.jpg"), objects.Jpeg(), objects.Bitmap());
    const std::vector<unsigned char> expected = ReadBytes(PathOf("reference.jpg"));
    // Over 4096 bytes, so the new file exceeds the 4096-byte size limit and outgrows the 1000-byte
    // old files.
    ASSERT_GT(expected.size(), 4096u);

    std::optional<SmallDisk> disk;
    std::string folder = PathOf("place");
    if (c.limit == Limit::FullDisk) {
        // A tmpfs of 524288 bytes mounted under the test folder.
        disk.emplace(PathOf("disk"), 512 * 1024);
        if (!disk->Mounted())
            GTEST_SKIP() << "mounting a small tmpfs for a full disk needs the right to mount (root): "
                         << std::strerror(disk->Error());
        folder = PathOf("disk/place");
    }
    const std::string path = InPlaceFile(folder, c.why, c.oldSize);
    const std::vector<unsigned char> before = ReadBytes(path);
    // Filled only after the old file exists, so it keeps its blocks while every other block is
    // taken.
    if (disk)
        disk->Fill();
    // Locked after filling, since the old file and the filler had to be written first.
    LockIfAsked(folder, c.why);
    std::string failure;
    {
        // The size limit covers only this write. It is lifted when the block ends, before anything
        // else writes.
        std::optional<FileSizeLimit> limit;
        if (c.limit == Limit::FileSize)
            limit.emplace(4096);
        try {
            WriteBoardJpeg(board.Form(), path, objects.Jpeg(), objects.Bitmap());
        } catch (const Exception& e) {
            // An empty failure string means the write succeeded.
            failure = e.MessageUtf8();
        }
    }
    chmod(folder.c_str(), 0755);
    const std::vector<unsigned char> now = ReadBytes(path);
    // When the new bytes fit in the old file's blocks, the save must succeed. Otherwise it must
    // fail with the cannot-write text and leave the old bytes intact.
    if (c.fits) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(now, expected);
    } else {
        EXPECT_EQ(failure, "ファイル " + path + " に書き込めません");
        EXPECT_EQ(now, before) << "the old file did not survive";
    }
    if (c.why == InPlace::SecondHardLink) {
        // Whichever way the save went, both names must show the same content.
        EXPECT_EQ(ReadBytes(folder + "/twin.jpg"), now);
    }
}

// The room-enough case uses a 200000-byte old file, far larger than the new bytes.
INSTANTIATE_TEST_SUITE_P(
    Limits, SaveAtTheLimitTest,
    ::testing::Values(
        LimitCase{"FullDiskWriteProtectedFolder", Limit::FullDisk, InPlace::WriteProtectedFolder, 1000,
                  false},
        LimitCase{"FullDiskSecondHardLink", Limit::FullDisk, InPlace::SecondHardLink, 1000, false},
        // A full disk takes a save that needs no more room than the old file has.
        LimitCase{"FullDiskRoomEnough", Limit::FullDisk, InPlace::WriteProtectedFolder, 200000, true},
        LimitCase{"FileSizeLimitWriteProtectedFolder", Limit::FileSize, InPlace::WriteProtectedFolder, 1000,
                  false},
        LimitCase{"FileSizeLimitSecondHardLink", Limit::FileSize, InPlace::SecondHardLink, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Long names -------------------------------------------------------------------

struct NameCase {
    const char* name;
    std::string fileName; // as the file system keeps it
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

// Concatenates piece the given number of times. Zero or fewer times gives an empty string.
std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

class SaveLongNameTest : public SaveCommandTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveLongNameTest, SavesNewAndOverAnExistingFile)
{
    const std::string& name = GetParam().fileName;
    // Both names are 255 bytes. 251 b's plus .jpg make 255, and 83 three-byte characters (249
    // bytes) plus ab.jpg make 255.
    ASSERT_EQ(name.size(), 255u);
    const std::string path = PathOf(name);
    // Read as UTF-8, so the dialog gets the characters rather than the raw bytes.
    const QString typed = QString::fromUtf8(name.c_str());

    modals.Answer(answer::TypeFileName(Folder(), typed));
    Save();
    // Saving to a new name raises no confirmation.
    EXPECT_TRUE(modals.Boxes().empty());
    ASSERT_TRUE(fs::exists(path));
    const std::vector<unsigned char> saved = ReadBytes(path);
    EXPECT_EQ(Decoded(path).size(), QSize(480, 360));

    WriteBytes(path, {'o', 'l', 'd'});
    modals.Answer(answer::TypeFileName(Folder(), typed));
    modals.Answer(answer::Click(kYes));
    Save();
    ASSERT_EQ(modals.Boxes().size(), 1u) << "only the confirmation";
    // Saving over the old file gives the same bytes as the first save.
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder().toStdString()), {}), 1) << "a side file was left";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveLongNameTest,
                         ::testing::Values(NameCase{"Latin", Repeated("b", 251) + ".jpg"},
                                           // 83 characters of three bytes each.
                                           NameCase{"Japanese", Repeated("写", 83) + "ab.jpg"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
