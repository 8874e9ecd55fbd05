#include "ui/SpokenColorName.h"

#include "ui/HexColor.h"

#include <QHash>

namespace norvelle {

namespace {

// The text, highlight and paper colours the popovers offer.
const QHash<QString, QString>& offeredColorNames()
{
    static const QHash<QString, QString> names {
        {"#000000", "black"},
        {"#FF3B30", "red"},
        {"#FF9500", "orange"},
        {"#FFCC00", "yellow"},
        {"#34C759", "green"},
        {"#007AFF", "blue"},
        {"#AF52DE", "purple"},
        {"#FFFF00", "yellow"},
        {"#ADFF2F", "lime green"},
        {"#7DF9FF", "light blue"},
        {"#FFB3BA", "pink"},
        {"#FDFDF8", "white"},
        {"#FFF8E8", "cream"},
        {"#F0E6CC", "sand"},
        {"#F0FDF4", "mint"},
        {"#EDE9FE", "lavender"},
        {"#FFF5F5", "blush"},
        {"#1E1B4B", "midnight blue"},
        {"#14532D", "forest green"},
        {"#0C4A6E", "ocean blue"},
        {"#1C1C1E", "charcoal"},
        {"#2C2C2E", "graphite"},
        {"#3A3840", "slate"},
    };
    return names;
}

QString hueName(int hue)
{
    static const std::pair<int, const char*> bands[] = {
        {15, "red"}, {45, "orange"}, {70, "yellow"}, {160, "green"}, {200, "cyan"}, {255, "blue"},
        {290, "purple"}, {335, "pink"}, {360, "red"}};
    for (const auto& [end, name] : bands) {
        if (hue < end) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("red");
}

QString shadeName(const QColor& color)
{
    const int lightness = color.lightness();
    if (color.hslSaturation() < 40) {
        if (lightness < 40) {
            return QStringLiteral("black");
        }
        if (lightness > 230) {
            return QStringLiteral("white");
        }
        if (lightness < 85) {
            return QStringLiteral("dark grey");
        }
        return lightness > 170 ? QStringLiteral("light grey") : QStringLiteral("grey");
    }
    const QString hue = hueName(color.hslHue());
    if (lightness < 90) {
        return QStringLiteral("dark ") + hue;
    }
    return lightness > 190 ? QStringLiteral("light ") + hue : hue;
}

} // namespace

QString spokenColorName(const QString& hex)
{
    const QString normalized = normalizePaperHex(hex);
    if (const auto offered = offeredColorNames().constFind(normalized); offered != offeredColorNames().cend()) {
        return offered.value();
    }
    const std::optional<QColor> color = colorFromHex(normalized);
    return color ? shadeName(*color) : hex;
}

} // namespace norvelle
