#include "codecs/Orientation.h"

Orientation OrientationFromExif(int value)
{
    switch (value) {
    case 2:
        return {false, true, false};
    case 3:
        return {false, true, true};
    case 4:
        return {false, false, true};
    case 5:
        return {true, false, false};
    case 6: // the stored top row is the upright right-hand column
        return {true, false, true};
    case 7:
        return {true, true, true};
    case 8: // the stored top row is the upright left-hand column
        return {true, true, false};
    default:
        return {};
    }
}
