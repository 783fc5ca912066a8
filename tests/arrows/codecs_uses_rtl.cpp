// Down the layer: the codecs use the runtime room.
#include "codecs/PictureLimits.h"
#include "rtl/Exceptions.h"

int ArrowDown()
{
    return kMaxPictureSide > 0 ? 0 : 1;
}
