// Up the layer: the mail room may not know the Win32 faces built on it.
#include "mail/MailPrograms.h"
#include "win32/Mapi.h"
