#include "clipboard/ClipFilter.h"

#include "core/SearchText.h"

#include <QSet>

#include <algorithm>

namespace norvelle {

namespace {

// A text is folded this many UTF-16 units at a time, give or take where a stretch may end.
constexpr qsizetype stretchLength = 1 << 16;
// How much further a stretch may go looking for such a place; a text of marks alone is cut anyway.
constexpr qsizetype maxStretchOverrun = 1 << 12;

QString fold(const QString& text)
{
    return SearchText::searchable(text).normalized(QString::NormalizationForm_C).toLower();
}

// Whether folding the text before `at` and the text from `at` apart gives what folding them
// together gives: the character at `at` neither joins what precedes it (a mark, a Hangul
// vowel or final, the second half of a surrogate pair) nor is dropped (a format character),
// which would bring what follows it next to what precedes it.
bool foldsApartAt(QStringView text, qsizetype at)
{
    char32_t c = text.at(at).unicode();
    if (QChar::isLowSurrogate(c)) {
        return false;
    }
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        c = QChar::surrogateToUcs4(char16_t(c), text.at(at + 1).unicode());
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return false;
    default:
        return c < 0x1160 || c > 0x11FF;
    }
}

// Where the stretch that starts at `from` ends: the first place about a stretch further on
// where folding may cut the text.
qsizetype stretchEnd(QStringView text, qsizetype from)
{
    qsizetype end = std::min(text.size(), from + stretchLength);
    const qsizetype latest = std::min(text.size(), end + maxStretchOverrun);
    while (end < latest && !foldsApartAt(text, end)) {
        ++end;
    }
    if (end < text.size() && text.at(end).isLowSurrogate()) {
        ++end;
    }
    return end;
}

// Whether the folded text holds `query` (folded, not empty). Each stretch is folded with the end
// of the one before it that could start a match. An ASCII stretch folds to itself lower-cased:
// only its start is folded, to go on from the stretch before, and an ASCII query is looked for
// in it where it is (another query cannot be in it).
bool foldedContains(QStringView text, const QString& query)
{
    const qsizetype overlap = query.size() - 1;
    const bool asciiQuery = QtPrivate::isAscii(query);
    QString carried;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = stretchEnd(text, from);
        const QStringView stretch = text.sliced(from, end - from);
        const bool inPlace = QtPrivate::isAscii(stretch);
        const QStringView folded = inPlace ? stretch.first(std::min(stretch.size(), overlap)) : stretch;
        const QString window = carried + fold(folded.toString());
        if (window.contains(query) || (inPlace && asciiQuery && stretch.contains(query, Qt::CaseInsensitive))) {
            return true;
        }
        carried = inPlace && stretch.size() > overlap ? stretch.last(overlap).toString().toLower() : window.right(overlap);
        from = end;
    }
    return false;
}

} // namespace

QString ClipFilter::foldedQuery(const QString& searchText)
{
    return fold(SearchText::query(searchText));
}

QString ClipFilter::noMatchMessage(const QString& searchText)
{
    return QStringLiteral("No clips match “") + searchText + QStringLiteral("”");
}

const ClipFilter::Folded& ClipFilter::folded(const ClipEntry& entry)
{
    auto found = m_folded.find(entry.id);
    if (found == m_folded.end())
        found = m_folded.insert(entry.id, {fold(entry.displayTitle()), fold(entry.sourceApp)});
    return *found;
}

QList<ClipEntry> ClipFilter::filtered(const QList<ClipEntry>& items, const QString& searchText)
{
    QSet<QUuid> listed;
    for (const ClipEntry& entry : items)
        listed.insert(entry.id);
    m_folded.removeIf([&](const auto& cached) { return !listed.contains(cached.key()); });

    const QString query = foldedQuery(searchText);
    if (query.isEmpty())
        return items;
    QList<ClipEntry> kept;
    for (const ClipEntry& entry : items) {
        const Folded& texts = folded(entry);
        if (texts.title.contains(query) || texts.source.contains(query) || foldedContains(entry.text, query))
            kept.append(entry);
    }
    return kept;
}

} // namespace norvelle
