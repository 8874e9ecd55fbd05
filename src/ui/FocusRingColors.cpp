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

// The colours `shown` has along the straight stretches of the ring's sides, `depth` pixels inward
// of its edge (negative: outward), transparent ones left out.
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
    for (int x = ring.left() + corner; x <= ring.right() - corner; x += sampleSpacing) {
        read(x, ring.top() + depth);
        read(x, ring.bottom() - depth);
    }
    for (int y = ring.top() + corner; y <= ring.bottom() - corner; y += sampleSpacing) {
        read(ring.left() + depth, y);
        read(ring.right() - depth, y);
    }
    QList<QColor> colors;
    for (const QRgb color : seen) {
        colors << QColor::fromRgb(color);
    }
    return colors;
}

bool standsOut(const QColor& color, const QList<QColor>& against)
{
    return std::all_of(against.begin(), against.end(),
        [&](const QColor& other) { return contrastRatio(color, other) >= minimumFocusRingContrast; });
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
    const QColor outer = standsOut(lookRing, around) ? lookRing : shadeStandingOut(lookRing, around, minimumFocusRingContrast);
    const QColor inner = standsOut(outer, fill) ? outer : shadeStandingOut(outer, fill, minimumFocusRingContrast);
    return {outer, inner};
}

} // namespace norvelle
