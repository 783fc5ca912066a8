#pragma once

#include "rtl/AnsiString.h"

#include <QString>

// The system's code page 932 text as the toolkit shows it.
QString ToQString(const AnsiString& text);
