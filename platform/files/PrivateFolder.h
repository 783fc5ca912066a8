#pragma once

#include "rtl/Seam.h"

#include <string>

// Where private folders are made: XDG_RUNTIME_DIR, else TMPDIR, where either
// names a folder, else /tmp; unless a test stands in.
class TPrivateFolderPlace {
public:
    TPrivateFolderPlace() = default;
    virtual ~TPrivateFolderPlace() = default;
    TPrivateFolderPlace(const TPrivateFolderPlace&) = delete;
    TPrivateFolderPlace& operator=(const TPrivateFolderPlace&) = delete;
    virtual std::string Parent() = 0;
};

TSeam<TPrivateFolderPlace>& PrivateFolderSeam();

// A folder of the program's own, readable by its owner only, for files that
// live for one command: made in the place above and removed with the object
// when it is empty by then. One that cannot be made raises EFCreateError
// naming it.
class TPrivateFolder {
public:
    TPrivateFolder();
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    // The folder's path, ending in "/".
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
