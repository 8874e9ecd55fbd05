#include "core/SearchText.h"

namespace norvelle {

namespace {

bool steersBreaksOnly(QChar c)
{
    switch (c.unicode()) {
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return false;
    }
}

} // namespace

QString SearchText::searchable(QString text)
{
    // Leaves a text without them shared, not copied.
    text.removeIf(steersBreaksOnly);
    return text;
}

QString SearchText::query(const QString& typed)
{
    return searchable(typed).trimmed();
}

} // namespace norvelle
