#pragma once

// The default beep, as the system services sound it: the desktop's own.
void MessageBeep(unsigned type);
