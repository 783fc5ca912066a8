/*
 * Backs the drop shim with a drop handle that points to a list of paths on the heap, and a set of
 * registered windows shared by the whole process. DragQueryFileA reads the list, DragFinish
 * deletes it, and TDropHandle deletes it unless released.
 */
#include "win32/Drop.h"

#include "win32/ShellApi.h"

#include <cstring>
#include <set>

struct TDropList {
    std::vector<std::string> paths;
};

namespace {

std::set<HWND>& Registered()
{
    static std::set<HWND> windows;
    return windows;
}

} // namespace

bool AcceptsFileDrops(HWND window)
{
    return Registered().contains(window);
}

HDROP NewDrop(std::vector<std::string> paths)
{
    return new TDropList{std::move(paths)};
}

void DragAcceptFiles(HWND window, BOOL accept)
{
    if (accept != FALSE)
        Registered().insert(window);
    else
        Registered().erase(window);
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size)
{
    if (!drop)
        return 0;
    // The all-ones index asks for the count of paths.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->paths.size());
    if (index >= drop->paths.size())
        return 0;
    const std::string& path = drop->paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    // Leaves room for the terminator: a 10-byte path into a 5-byte buffer copies 4 bytes and
    // returns 4.
    const size_t n = std::min<size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

void DragFinish(HDROP drop)
{
    delete drop;
}

TDropHandle::~TDropHandle()
{
    if (drop_)
        DragFinish(drop_);
}

HDROP TDropHandle::release()
{
    HDROP drop = drop_;
    drop_ = nullptr;
    return drop;
}
