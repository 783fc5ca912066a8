// Up the layer: the files room may not know the mail room.
#include "files/FileBytes.h"
#include "mail/Outbox.h"
