#pragma once

#include <string>

// The local time now, to the minute: twelve digits, YYYYMMDDhhmm. It names
// the board's file wherever the board is handed to another program.
std::string MinuteStamp();
