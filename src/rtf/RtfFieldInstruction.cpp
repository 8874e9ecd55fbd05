#include "rtf/RtfFieldInstruction.h"

namespace norvelle {

QString RtfFieldInstruction::hyperlinkTarget(const QString& instruction)
{
    QStringView rest = QStringView(instruction).trimmed();
    constexpr QStringView keyword = u"HYPERLINK";
    if (!rest.startsWith(keyword, Qt::CaseInsensitive))
        return {};
    rest = rest.sliced(keyword.size()).trimmed();
    if (rest.startsWith(u'"')) {
        rest = rest.sliced(1);
        const qsizetype end = rest.indexOf(u'"');
        return (end < 0 ? rest : rest.first(end)).trimmed().toString();
    }
    if (rest.startsWith(u'\\'))
        return {};
    const qsizetype end = rest.indexOf(u' ');
    return (end < 0 ? rest : rest.first(end)).toString();
}

} // namespace norvelle
