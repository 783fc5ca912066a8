#pragma once

#include "rtl/Types.h"

#include <string>
#include <vector>

// Platform side of the drop shim. A window takes files dropped on it only
// while DragAcceptFiles has it registered; a drop it takes becomes a drop
// handle for the list of paths.
bool AcceptsFileDrops(HWND window);
HDROP NewDrop(std::vector<std::string> paths);
