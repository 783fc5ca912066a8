#pragma once

#include "rtl/Seam.h"

#include <string>
#include <vector>

// Puts bytes into the file at a path so that afterwards the file either holds
// all of them or still holds what it held before: they are written to a new
// file beside it, which then takes the old one's place, keeping its
// permissions; a symbolic link is followed to its target. Where the folder
// does not allow a new file, or the file has other hard links, the file is
// rewritten in place instead (the bytes are all at hand by then): room for
// the new bytes is reserved and the part past the old end written before an
// old byte is overwritten, so that a full disk or quota leaves the old file
// as it was. Any name the file system takes can be saved: the new file's own
// name is kept short enough for the folder.
//
// A file that cannot be created or replaced (a missing or write-protected
// folder, a folder or a write-protected file of that name, an invalid name)
// raises EFCreateError; bytes that do not all reach the disk (a full disk, a
// quota) raise EWriteError; either names the path as given, and leaves no
// partial file where there was none.
void ReplaceFileContents(const std::string& path, const std::vector<unsigned char>& bytes);

// The steps of replacing a file's contents at which the file system can refuse.
enum class TFileStep { Create, Reserve, Write, Rename, Close };

// Whether a step of replacing a file is made to fail, as a full disk fails
// Reserve and Write, over what the file system answers: never, unless a test
// stands in.
class TFileFaults {
public:
    TFileFaults() = default;
    virtual ~TFileFaults() = default;
    TFileFaults(const TFileFaults&) = delete;
    TFileFaults& operator=(const TFileFaults&) = delete;
    virtual bool StepFails(TFileStep step) = 0;
};

TSeam<TFileFaults>& FileFaultSeam();

// Write permission as the user expects it: a file or folder whose mode grants
// nobody write access counts as write-protected, even for the superuser.
bool PathWritable(const std::string& path);
