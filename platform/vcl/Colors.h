#pragma once

#include "rtl/Types.h"

#include <QColor>

// A colour of the system (0x00BBGGRR) as the toolkit takes it.
inline QColor ToQColor(TColor c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
