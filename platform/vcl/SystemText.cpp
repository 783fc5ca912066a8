/*
 * Converts code page 932 bytes to UTF-8, then to a QString.
 */
#include "vcl/SystemText.h"

#include "rtl/Cp932.h"

QString ToQString(const AnsiString& text)
{
    return QString::fromStdString(Cp932ToUtf8(text));
}
