#pragma once

#include <QString>

// The mail provider's outbox, ${XDG_CACHE_HOME:-~/.cache}/mosaica/outbox.
// The mail program reads an attachment after the hand-over has returned,
// when the Mail command has removed its own file already, so the provider
// hands over a copy of its own, in a private folder of the outbox, and keeps
// it for a day.

// A new private folder in the outbox, after the folders older than a day
// have gone; empty when none can be made.
QString NewOutboxEntry();

// Removes the outbox's folders older than a day on a worker thread, so that
// the start of the program never waits for it. Failures are not reported:
// what cannot be removed now is tried again next time.
void PruneMailOutbox();
