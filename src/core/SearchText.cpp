#include "core/SearchText.h"

namespace norvelle {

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
