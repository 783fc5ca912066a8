#pragma once

#include <string>

// The provider behind Simple MAPI on this desktop.

// True when xdg-utils can be run and the desktop names a default program
// for mailto addresses that can take a file: a web browser, which passes
// the address on to a web mail page, cannot.
bool MailProviderPresent();

// Opens the default mail program's compose window with the subject and the
// file attached, and no address: a mail program known by name through its
// own compose options, any other through xdg-email (see MailPrograms.h).
// The mail program reads the attachment after the hand-over has returned,
// so a copy of it is kept in the provider's own outbox for a day. The
// window keeps painting and takes no input meanwhile; a program still
// running after a few seconds has put up its compose window and counts as
// handed over. A web browser as the mailto handler gets nothing: the file
// would be lost on the way. Returns the Simple MAPI result.
unsigned HandOverToMailProgram(const std::string& subjectUtf8, const std::string& attachmentPath);
