#pragma once

#include <QColor>
#include <QRect>

class QImage;

namespace norvelle {

// The colours of the keyboard focus ring around a control, read from what the window shows
// there without the ring: the look's ring colour where it stands out from both what lies
// around the ring and the control's own fill; else an outer band that stands out from the
// surroundings and an inner outline that stands out from the fill (a paper colour, a gradient)
// and, where one can and the ring is not round, from the band.
struct FocusRingColors {
    QColor outer;
    QColor inner;

    bool operator==(const FocusRingColors&) const = default;
};

// The inner outline's width; the outer band takes the rest of the ring.
inline constexpr int focusRingInnerWidth = 1;

// `shown` is the window around the ring, `ring` where the ring goes in it (`width` pixels wide,
// its corners rounded by `radius`, negative for a capsule) and `lookRing` the ring colour of the
// window's look.
FocusRingColors focusRingColors(const QColor& lookRing, const QImage& shown, const QRect& ring, int width, double radius);

} // namespace norvelle
