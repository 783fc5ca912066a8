/*
 * Keeps an outbox of per-hand-over folders in the user's cache and clears out the ones older than
 * a day. NewOutboxEntry prunes synchronously before making a fresh folder, while PruneMailOutbox
 * spreads the same pruning over event-loop turns. Both use OldEntries to pick folders and Remove
 * to delete them, ignoring errors.
 */
#include "mail/MailOutbox.h"

#include "mail/Outbox.h"
#include "rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::time_t kKeptSeconds = std::time_t{24} * 60 * 60;

QString OutboxFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/mosaica/outbox");
}

// The folders of the outbox last changed more than a day ago.
std::vector<fs::path> OldEntries(const std::string& outbox)
{
    std::vector<fs::path> old;
    const std::time_t cutoff = std::time(nullptr) - kKeptSeconds;
    std::error_code error;
    fs::directory_iterator it(outbox, error);
    // A listing error, such as a missing outbox, ends the loop and keeps what was found so far.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        struct stat info {};
        // lstat keeps a symbolic link from counting as a folder, so a link is never removed; a
        // folder is old once its modification time is over a day back.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_mtime < cutoff)
            old.push_back(it->path());
    }
    return old;
}

void Remove(const fs::path& entry)
{
    std::error_code ignored;
    fs::remove_all(entry, ignored);
}

} // namespace

QString NewOutboxEntry()
{
    const QString outbox = OutboxFolder();
    if (!QDir().mkpath(outbox))
        return QString();
    ::chmod(QFile::encodeName(outbox).constData(), 0700);
    for (const fs::path& old : OldEntries(QFile::encodeName(outbox).toStdString()))
        Remove(old);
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
    return QFile::encodeName(entry).toStdString() + '/';
}

void PruneMailOutbox()
{
    auto* pruning = new QTimer(QCoreApplication::instance());
    auto pending = std::make_shared<std::vector<fs::path>>();
    auto listed = std::make_shared<bool>(false);
    QObject::connect(pruning, &QTimer::timeout, pruning, [pruning, pending, listed] {
        // The first turn only lists; each later turn removes one folder from the back of the list.
        if (!*listed) {
            *pending = OldEntries(QFile::encodeName(OutboxFolder()).toStdString());
            *listed = true;
        } else if (!pending->empty()) {
            Remove(pending->back());
            pending->pop_back();
        }
        // After the listing, an empty list stops the timer at once; deleteLater frees it after the
        // slot returns.
        if (*listed && pending->empty()) {
            pruning->stop();
            pruning->deleteLater();
        }
    });
    pruning->start(0);
}
