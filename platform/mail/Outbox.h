#pragma once

#include <string>

// The outbox, ${XDG_CACHE_HOME:-~/.cache}/mosaica/outbox: files handed to
// other programs (a mail's attachment, the board copied or dragged out),
// which they read after the hand-over, at a time of their own choosing; each
// stays there for a day.

// A new private folder of the outbox, its path ending in "/", after the
// folders older than a day have gone. Raises EFCreateError, naming the
// outbox, when none can be made.
std::string NewOutboxFolder();
