#include "files/PrivateFolder.h"

#include "files/FileReplace.h"
#include "rtl/Exceptions.h"
#include "rtl/SystemServices.h"

#include <cstdlib>
#include <unistd.h>

TPrivateFolder::TPrivateFolder()
{
    const std::string parent = SystemServices().PrivateFolderParent();
    std::string pattern = parent + "/mosaica-XXXXXX";
    if (!PathWritable(parent))
        throw EFCreateError(pattern);
    // mkdtemp makes the folder with mode 0700 under a name nobody else can
    // have taken.
    if (!::mkdtemp(pattern.data()))
        throw EFCreateError(pattern);
    path_ = pattern + "/";
}

TPrivateFolder::~TPrivateFolder()
{
    ::rmdir(path_.c_str());
}
