#include "rtf/RtfTextSanitizer.h"

namespace norvelle {

namespace {

bool isUnpairedSurrogate(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

} // namespace

void RtfTextSanitizer::sanitize(QString& text)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t')
            continue;
        QChar out = text[i];
        if (c == 0x2029)
            out = QChar::LineSeparator;
        else if (c == 0xFDD0 || c == 0xFDD1 || c == 0xFDEF || c == 0xFFFC || isUnpairedSurrogate(text, i))
            out = QChar::ReplacementCharacter;
        text[kept++] = out;
    }
    text.truncate(kept);
}

} // namespace norvelle
