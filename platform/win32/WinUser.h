#pragma once

// The desktop's default beep.
void MessageBeep(unsigned type);
// How many beeps have sounded since the program started, for tests.
int MessageBeepCount();
