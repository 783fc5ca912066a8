/*
 * Makes a fresh owner-only folder under the parent the seam names, and deletes it with the object
 * if it is empty by then.
 */
#include "files/PrivateFolder.h"

#include "files/FileReplace.h"
#include "rtl/Exceptions.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TRuntimeFolderPlace : public TPrivateFolderPlace {
public:
    std::string Parent() override
    {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            struct stat st {};
            // Only an absolute path to an existing folder counts; anything else falls through to
            // the next candidate.
            if (value && *value == '/' && ::stat(value, &st) == 0 && S_ISDIR(st.st_mode))
                return value;
        }
        return "/tmp";
    }
};

} // namespace

TSeam<TPrivateFolderPlace>& PrivateFolderSeam()
{
    static TRuntimeFolderPlace real;
    static TSeam<TPrivateFolderPlace> seam(real);
    return seam;
}

TPrivateFolder::TPrivateFolder()
{
    const std::string parent = PrivateFolderSeam()->Parent();
    std::string pattern = parent + "/mosaica-XXXXXX";
    // Checked first so that a parent whose mode grants nobody write access is refused even for the
    // superuser.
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
