// Up the layer: the Win32 faces may not know the window classes.
#include "vcl/Forms.h"
#include "win32/ShellApi.h"
