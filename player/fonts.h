#pragma once

#include <QFont>

namespace kovra {

// The windows ask for "Times New Roman" and "Impact" by name. Where the
// machine lacks them, metric-compatible or look-alike free fonts stand in.
namespace Fonts {
// Registers the stand-ins once; call before any window is made.
void install();
// "Times New Roman" at the given size.
QFont timesNewRoman(qreal pointSize, bool bold = false);
// "Impact" at the given size; its stand-in is drawn bold, as Impact's
// strokes are heavy.
QFont impact(qreal pointSize);
} // namespace Fonts

} // namespace kovra
