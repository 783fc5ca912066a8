#pragma once

#include "mail/MailPrograms.h"

#include <string>

// The provider behind Simple MAPI on this desktop.

// The desktop's default program for mailto addresses, as xdg-mime names its
// desktop entry; asked once for each mail. The windows keep painting and
// take no input meanwhile, and the answer is given up after a few seconds.
TMailProgram DefaultMailProgram();

// True when xdg-utils can be run and the desktop names a mail program that can
// take a file: a web browser, which passes the address on to a web mail page,
// cannot.
bool MailProviderPresent(const TMailProgram& mailProgram);

enum class THandOver {
    Done,
    Failed,
    // The attachment could not be copied into the outbox.
    AttachmentUnreadable,
};

// Opens the mail program's compose window with the subject and the file
// attached, and no address (see MailPrograms.h), in a session of its own, so
// that it outlives the board and the terminal it was started from. The mail
// program reads the attachment after the hand-over has returned, and may open
// its compose window late, so a copy of it is kept in the outbox for a day,
// whatever becomes of the hand-over. The window keeps painting and takes no
// input meanwhile; a program still running after a few seconds has put up its
// compose window and counts as handed over. A web browser as the mailto
// handler gets nothing: the file would be lost on the way.
THandOver HandOverToMailProgram(const TMailProgram& mailProgram, const std::string& subjectUtf8,
                                const std::string& attachmentPath);
