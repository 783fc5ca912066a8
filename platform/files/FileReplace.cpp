#include "files/FileReplace.h"

#include "files/FileDescriptor.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TNoFileFaults : public TFileFaults {
public:
    bool StepFails(TFileStep) override { return false; }
};

// True when this step is made to fail.
bool Faulted(TFileStep step)
{
    return FileFaultSeam()->StepFails(step);
}

// Closes the file, unless closing is made to fail.
bool Closed(FileDescriptor& file)
{
    const bool closed = file.SyncAndClose();
    return !Faulted(TFileStep::Close) && closed;
}

// Removes a new file again unless it was put in place.
class NewFile {
public:
    explicit NewFile(std::string path) : path_(std::move(path)) {}
    ~NewFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    const std::string& path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

// Where the user has set a file size limit (ulimit -f), a write past it
// raises SIGXFSZ, which by default ends the program before the old file can
// be put back. For the duration of a replacement the signal is ignored, so
// that such a write fails with EFBIG like a full disk, and the save reports
// it and keeps the old file.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        installed_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (installed_)
            ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

// Writes `size` bytes at `offset` of the file.
bool WriteAllAt(int fd, const unsigned char* data, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size) {
        if (Faulted(TFileStep::Write)) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Has the file system set aside the blocks for the first `size` bytes of the
// file, without changing its length or a byte of it, so that writing them
// cannot run out of room. True when they are there, and also where the file
// system does not reserve blocks ahead (the caller must then not count on
// them); false when the disk or the user's quota has no room for them.
bool Reserve(int fd, off_t size)
{
    if (Faulted(TFileStep::Reserve)) {
        errno = ENOSPC;
        return false;
    }
    if (size == 0)
        return true;
#ifdef FALLOC_FL_KEEP_SIZE
    int result;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    while (result != 0 && errno == EINTR);
    return result == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
#else
    return true;
#endif
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The template for mkostemp of the new file written beside the target: the
// target's name, hidden, where that still fits in a name the folder takes,
// and a short name of the program's own where it does not (every name up to
// the limit can be saved); the X's make it new either way.
std::string SideFileTemplate(const std::string& folder, const std::string& name)
{
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::string beside = "." + name + ".XXXXXX";
    return folder + "/" + (beside.size() <= static_cast<size_t>(limit) ? beside : ".mosaica-XXXXXX");
}

// Follows symbolic links to the file they name, which may not exist yet.
std::string Target(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0)
            return current;
        link.resize(static_cast<size_t>(n));
        if (link.front() == '/')
            current = link;
        else
            current = FolderOf(current).append("/").append(link);
    }
    return current;
}

bool Writable(const std::string& path, const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TSeam<TFileFaults>& FileFaultSeam()
{
    static TNoFileFaults real;
    static TSeam<TFileFaults> seam(real);
    return seam;
}

bool PathWritable(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && Writable(path, st);
}

void ReplaceFileContents(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const FileSizeSignalIgnored fileSizeSignal;
    const std::string target = Target(path);
    const std::string folder = FolderOf(target);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && (!S_ISREG(old.st_mode) || !Writable(target, old)))
        throw EFCreateError(path);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        throw EFCreateError(path);
    const bool folderWritable = Writable(folder, dir);
    if (!existed && !folderWritable)
        throw EFCreateError(path);

    if (folderWritable && !(existed && old.st_nlink > 1)) {
        // Beside the target, then renamed over it in one step.
        std::string pattern = SideFileTemplate(folder, NameOf(target));
        const int fd = Faulted(TFileStep::Create) ? -1 : ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            throw EFCreateError(path);
        FileDescriptor file(fd);
        NewFile fresh(pattern);
        ::fchmod(fd, existed ? (old.st_mode & 07777) : NewFileMode());
        // Another owner cannot be kept by an ordinary user; the file is then
        // theirs, as with any program that saves this way.
        if (existed)
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        if (!WriteAllAt(fd, bytes.data(), bytes.size(), 0) || !Closed(file))
            throw EWriteError(path);
        if (Faulted(TFileStep::Rename) || ::rename(fresh.path().c_str(), target.c_str()) != 0)
            throw EFCreateError(path);
        fresh.Keep();
        return;
    }

    // The folder takes no new file, or the file has other names: rewrite it
    // where it is, without giving up a byte of it before the new ones are
    // sure to fit. The room is reserved first; then the part past the old end
    // is written, which is where a disk, a quota or a file size limit can
    // still say no (on a file system that reserves nothing, or a limit that
    // reserving does not see): the file is then cut back to its old length.
    // Only then are the old bytes overwritten, in blocks the file already
    // has, and the file cut to its new length.
    const int fd = Faulted(TFileStep::Create) ? -1 : ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw EFCreateError(path);
    FileDescriptor file(fd);
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        throw EFCreateError(path);
    const off_t oldSize = now.st_size;
    const auto newSize = static_cast<off_t>(bytes.size());
    if (!Reserve(fd, newSize)) {
        // Gives back what a reservation that ran out of room took past the end.
        (void)!::ftruncate(fd, oldSize);
        throw EWriteError(path);
    }
    if (newSize > oldSize &&
        !WriteAllAt(fd, bytes.data() + oldSize, static_cast<size_t>(newSize - oldSize), oldSize)) {
        (void)!::ftruncate(fd, oldSize);
        throw EWriteError(path);
    }
    const auto overwritten = static_cast<size_t>(std::min(oldSize, newSize));
    if (!WriteAllAt(fd, bytes.data(), overwritten, 0) ||
        (newSize < oldSize && ::ftruncate(fd, newSize) != 0) || !Closed(file))
        throw EWriteError(path);
}
