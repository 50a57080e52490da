#pragma once

#include <QList>

// The zoom steps of the picture viewer, in percent: 5 to 5000, starting at
// 100. Zooming in or out stops at the ends.
namespace PictureZoom {

constexpr int ActualSize = 100;

const QList<int> &Steps();
// The next step up from `percent`; the last step stays.
int In(int percent);
// The next step down from `percent`; the first step stays.
int Out(int percent);
// A length of the picture shown at `percent`, rounded, at least 1 for a
// non-empty length.
int Scaled(int length, int percent);

} // namespace PictureZoom
