#include "ui/FocusRingColors.h"

#include "ui/SchemeColors.h"
#include "ui/TextContrast.h"

#include <QImage>
#include <QList>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace norvelle {

namespace {

constexpr int sampleSpacing = 2;
// A curve is drawn antialiased even where it runs along a side, which blends the ring a little
// into its neighbours: a round ring is chosen with room for that.
constexpr double roundRingContrast = minimumFocusRingContrast * 1.1;

// Where to read along a side from `first` to `last`, `corner` clear of either end: its straight
// stretch, or the middle of a round side, where it still runs along the side.
QList<int> stepsAlong(int first, int last, int corner)
{
    if (first + corner > last - corner) {
        return {(first + last + 1) / 2};
    }
    QList<int> steps;
    for (int step = first + corner; step <= last - corner; step += sampleSpacing) {
        steps << step;
    }
    return steps;
}

// The colours `shown` has along the ring's sides, `depth` pixels inward of its edge (negative:
// outward), transparent ones left out.
QList<QColor> colorsAlongSides(const QImage& shown, const QRect& ring, int corner, int depth)
{
    const qreal ratio = shown.devicePixelRatio();
    QSet<QRgb> seen;
    const auto read = [&](int x, int y) {
        const QPoint pixel(int(x * ratio), int(y * ratio));
        if (shown.rect().contains(pixel)) {
            const QRgb color = shown.pixel(pixel);
            if (qAlpha(color) > 0) {
                seen.insert(color);
            }
        }
    };
    for (const int x : stepsAlong(ring.left(), ring.right(), corner)) {
        read(x, ring.top() + depth);
        read(x, ring.bottom() - depth);
    }
    for (const int y : stepsAlong(ring.top(), ring.bottom(), corner)) {
        read(ring.left() + depth, y);
        read(ring.right() - depth, y);
    }
    QList<QColor> colors;
    for (const QRgb color : seen) {
        colors << QColor::fromRgb(color);
    }
    return colors;
}

bool standsOut(const QColor& color, const QList<QColor>& against, double minimum)
{
    return std::all_of(
        against.begin(), against.end(), [&](const QColor& other) { return contrastRatio(color, other) >= minimum; });
}

// The inner outline that stands out from the control's fill where `outer` does not: one the eye
// tells from the band as well where there is one, since an outline in nearly the band's colour
// is no outline at all. Along a curve its antialiased pixels blend into the band, so a round
// ring keeps it on the band's side of the fill.
QColor innerOutline(const QColor& outer, const QList<QColor>& fill, double minimum, bool round)
{
    if (!round) {
        const QList<QColor> fillAndBand = fill + QList {outer};
        const QColor apart = shadeStandingOut(outer, fillAndBand, minimum);
        if (standsOut(apart, fillAndBand, minimum)) {
            return apart;
        }
    }
    return shadeStandingOut(outer, fill, minimum);
}

} // namespace

FocusRingColors focusRingColors(const QColor& lookRing, const QImage& shown, const QRect& ring, int width, double radius)
{
    const double outerRadius = radius < 0 ? std::min(ring.width(), ring.height()) / 2.0 : radius;
    // Clear of the ring's corners, and of a control rounded a little more than its ring.
    const int corner = int(std::ceil(outerRadius)) + width + 1;
    // The pixels the ring touches, just outside it and just inside it.
    const QList<QColor> around = colorsAlongSides(shown, ring, corner, -1);
    const QList<QColor> fill = colorsAlongSides(shown, ring, corner, width);
    const bool round = 2 * outerRadius >= std::min(ring.width(), ring.height()) - 2;
    const double minimum = round ? roundRingContrast : minimumFocusRingContrast;
    const QColor outer = standsOut(lookRing, around, minimum) ? lookRing : shadeStandingOut(lookRing, around, minimum);
    const QColor inner = standsOut(outer, fill, minimum) ? outer : innerOutline(outer, fill, minimum, round);
    return {outer, inner};
}

} // namespace norvelle
