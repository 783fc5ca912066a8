// The mail provider's outbox at start-up: the copies older than a day go, in
// the event loop, without a thread; the younger ones stay for their mail
// programs.
#include "mail/MailOutbox.h"
#include "StandInDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void SetAge(const QString& path, std::time_t seconds)
{
    const std::time_t then = std::time(nullptr) - seconds;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(MailOutboxTest, AtStartUpCopiesOlderThanADayGoAndYoungerOnesStay)
{
    StandInDesktop desktop;
    const QString outbox = desktop.Path("cache/mosaica/outbox");
    constexpr std::time_t kHour = 3600;
    constexpr std::time_t kDay = 24 * kHour;
    const struct {
        const char* entry;
        std::time_t age;
        bool stays;
    } rows[] = {
        {"Fresh1", 60, true},
        {"Under1", 23 * kHour, true},
        {"Over01", 25 * kHour, false},
        {"AWeek1", 7 * kDay, false},
    };
    for (const auto& row : rows) {
        const QString entry = outbox + "/" + row.entry;
        ASSERT_TRUE(QDir().mkpath(entry));
        StandInDesktop::Write(entry + "/202401010000.jpg", "jpeg");
        SetAge(entry, row.age);
    }

    const int threads = QThreadPool::globalInstance()->activeThreadCount();
    PruneMailOutbox();
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), threads);
    // A folder a turn of the event loop, after the listing.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();

    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(QFile::exists(outbox + "/" + row.entry + "/202401010000.jpg"), row.stays);
        EXPECT_EQ(QFile::exists(outbox + "/" + row.entry), row.stays);
    }
}

} // namespace
