// Up the layer: the codecs may not know the window classes.
#include "codecs/PictureLimits.h"
#include "vcl/Forms.h"
