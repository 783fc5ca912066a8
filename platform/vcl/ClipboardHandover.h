#pragma once

// Hands what the program holds on the clipboard to the desktop's clipboard
// manager, so that a paste still works once the program has ended; called as
// the program ends, while the toolkit still answers requests for the data.
// Returns at once where there is no manager or nothing of ours on the
// clipboard, and within a second or two where the manager does not answer.
void HandClipboardToManager();
