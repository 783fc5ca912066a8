#pragma once

#include "rtl/Types.h"

#include <QKeySequence>

// The key sequence of a shortcut value; empty for a key it cannot name.
QKeySequence KeySequenceOf(TShortCut shortCut);
