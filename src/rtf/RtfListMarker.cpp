#include "rtf/RtfListMarker.h"

#include <algorithm>

namespace norvelle {

namespace {

bool isDash(QStringView marker)
{
    return marker == u"-" || marker == u"\u2013" || marker == u"\u2014" || marker == u"\u2212";
}

// "1", "1.", "12)", "(a)", "iv.": the number or letters alone, else nothing. A letter alone
// ("o") is a bullet some fonts draw.
QStringView counterOf(QStringView marker)
{
    if (marker.startsWith(u'('))
        marker = marker.sliced(1);
    const bool ended = marker.endsWith(u'.') || marker.endsWith(u')');
    if (ended)
        marker.chop(1);
    const auto all = [&marker](bool (QChar::*test)() const) {
        return !marker.isEmpty() && std::all_of(marker.begin(), marker.end(), [test](QChar c) { return (c.*test)(); });
    };
    return all(&QChar::isDigit) || (ended && all(&QChar::isLetterOrNumber)) ? marker : QStringView();
}

} // namespace

QString RtfListMarker::linePrefix(QStringView marker, int level)
{
    const QStringView text = marker.trimmed();
    if (text.isEmpty())
        return {};
    QString prefix(std::max(level, 0), u'\t');
    if (isDash(text))
        return prefix + QStringLiteral("- ");
    if (const QStringView counter = counterOf(text); !counter.isEmpty())
        return prefix + counter.toString() + QStringLiteral(". ");
    return prefix + QStringLiteral("\u2022 ");
}

} // namespace norvelle
