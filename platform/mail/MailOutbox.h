#pragma once

#include <QString>

// The outbox's platform side (see Outbox.h): the files handed to other
// programs are read by them after the hand-over has returned, so each goes
// into a private folder of the outbox, kept for a day.

// A new private folder in the outbox, after the folders older than a day
// have gone; empty when none can be made.
QString NewOutboxEntry();

// Removes the outbox's folders older than a day in the event loop, one
// folder a turn, so that the program's start never waits for it and no
// thread is needed. Failures are not reported: what cannot be removed now is
// tried again next time.
void PruneMailOutbox();
