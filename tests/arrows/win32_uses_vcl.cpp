// Up the layer: the Win32 faces may not know the window classes.
#include "win32/ShellApi.h"
#include "vcl/Forms.h"
