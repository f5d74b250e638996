#pragma once

#include <QFont>

// The window's Windows fonts, each followed by the Korean fonts a Linux
// desktop has in their place. Sizes are in pixels.
QFont GulimFont(int pixels);     // 굴림: proportional, Korean
QFont GulimCheFont(int pixels);  // 굴림체: fixed pitch, Korean
QFont SansSerifFont(int pixels); // MS Sans Serif: the default dialog font
