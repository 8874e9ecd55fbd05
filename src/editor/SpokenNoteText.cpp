#include "editor/SpokenNoteText.h"

#include "editor/ChecklistMarkerAttachment.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace norvelle {

namespace {

std::optional<QTextCharFormat> formatAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().contains(position)) {
            return fragment.fragment().charFormat();
        }
    }
    return std::nullopt;
}

bool isLineMark(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar::LineSeparator;
}

} // namespace

SpokenNoteText::SpokenNoteText(const QTextDocument& document)
{
    // One character per document position; the document's closing paragraph mark is no text.
    QString raw = document.toRawText();
    raw.truncate(document.characterCount() - 1);
    m_text.reserve(raw.size());
    for (int position = 0; position < raw.size(); ++position) {
        const QChar c = raw[position];
        if (c == QChar::ObjectReplacementCharacter) {
            const std::optional<QTextCharFormat> format = formatAt(document, position);
            if (format && ChecklistMarkerAttachment::isMarker(*format)) {
                const QString& word = ChecklistMarkerAttachment::isChecked(*format) ? checkedWord : uncheckedWord;
                m_text += word;
                m_boxes.push_back({position, int(word.size())});
                continue;
            }
        }
        m_text += isLineMark(c) ? QChar(u'\n') : c;
    }
}

int SpokenNoteText::spokenPosition(int documentPosition) const
{
    int spoken = documentPosition;
    for (const Box& box : m_boxes) {
        if (box.documentPosition >= documentPosition) {
            break;
        }
        spoken += box.spokenLength - 1;
    }
    return spoken;
}

int SpokenNoteText::documentPosition(int spokenPosition) const
{
    int shift = 0;
    for (const Box& box : m_boxes) {
        const int spokenStart = box.documentPosition + shift;
        if (spokenPosition < spokenStart) {
            break;
        }
        if (spokenPosition < spokenStart + box.spokenLength) {
            return box.documentPosition;
        }
        shift += box.spokenLength - 1;
    }
    return std::max(0, spokenPosition - shift);
}

} // namespace norvelle
