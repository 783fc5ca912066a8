/*
 * Places the outbox under the cache folder, makes a fresh private folder in it for each hand-over,
 * and removes folders over a day old. NewOutboxEntry prunes on the calling thread before it makes
 * a folder; PruneMailOutbox prunes on a pool thread, with the path read beforehand on the caller's
 * thread.
 */
#include "win32/MailOutbox.h"

#include "rtl/Exceptions.h"
#include "win32/Outbox.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kKeptSeconds = std::time_t{24} * 60 * 60;

QString OutboxFolder()
{
    // An unset, empty or relative XDG_CACHE_HOME falls back to ~/.cache.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const QString base =
        cache && *cache == '/' ? QFile::decodeName(cache) : QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/mosaica/outbox");
}

// Removes every folder of the outbox last changed more than a day ago. It
// reads neither the environment nor the time zone, so it may run beside the
// GUI thread; it raises nothing.
void RemoveOldEntries(const std::string& outbox)
{
    const std::time_t cutoff = std::time(nullptr) - kKeptSeconds;
    std::error_code error;
    fs::directory_iterator it(outbox, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        struct stat info {};
        // lstat judges a symbolic link by itself, so a link to a folder is never followed or
        // removed.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_mtime < cutoff) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

} // namespace

QString NewOutboxEntry()
{
    const QString outbox = OutboxFolder();
    if (!QDir().mkpath(outbox))
        return QString();
    ::chmod(QFile::encodeName(outbox).constData(), 0700);
    RemoveOldEntries(QFile::encodeName(outbox).toStdString());
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the new folder's path.
    QByteArray pattern = QFile::encodeName(outbox + QStringLiteral("/XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString();
    return QFile::decodeName(pattern);
}

std::string NewOutboxFolder()
{
    const QString entry = NewOutboxEntry();
    if (entry.isEmpty())
        throw EFCreateError(QFile::encodeName(OutboxFolder()).toStdString());
    // Ends with a slash, so callers can append a file name directly.
    return QFile::encodeName(entry).toStdString() + '/';
}

void PruneMailOutbox()
{
    const std::string outbox = QFile::encodeName(OutboxFolder()).toStdString();
    QThreadPool::globalInstance()->start([outbox] { RemoveOldEntries(outbox); });
}
