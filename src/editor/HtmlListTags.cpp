#include "editor/HtmlListTags.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace norvelle {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-';
}

bool isNamed(QStringView name, QStringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Where the tag whose name ends at `from` ends: its '>' outside quotes, or the end of the HTML.
qsizetype tagEnd(QStringView html, qsizetype from)
{
    QChar quote;
    for (qsizetype at = from; at < html.size(); ++at) {
        const QChar c = html[at];
        if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'>')
            return at;
    }
    return html.size();
}

// The value of the attribute `name` in a tag's text after its name, its quotes as entities
// read, or a null string.
QString attribute(QStringView tag, QStringView name)
{
    qsizetype at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && !isNameChar(tag[at]))
            ++at;
        const qsizetype nameStart = at;
        while (at < tag.size() && isNameChar(tag[at]))
            ++at;
        const QStringView found = tag.sliced(nameStart, at - nameStart);
        while (at < tag.size() && tag[at].isSpace())
            ++at;
        if (at == tag.size() || tag[at] != u'=')
            continue;
        ++at;
        while (at < tag.size() && tag[at].isSpace())
            ++at;
        qsizetype valueEnd = at;
        if (at < tag.size() && (tag[at] == u'"' || tag[at] == u'\'')) {
            const QChar quote = tag[at++];
            valueEnd = tag.indexOf(quote, at);
            valueEnd = valueEnd < 0 ? tag.size() : valueEnd;
        } else {
            while (valueEnd < tag.size() && !tag[valueEnd].isSpace())
                ++valueEnd;
        }
        if (isNamed(found, name))
            return tag.sliced(at, valueEnd - at).toString().replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&#39;"), QLatin1String("'"));
        at = valueEnd + 1;
    }
    return {};
}

// The style's list marker is a string holding a dash alone, as `list-style-type: "- "` is.
bool stylesADash(const QString& style)
{
    for (const QStringView declaration : QStringView(style).split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView property = declaration.first(colon).trimmed();
        if (!isNamed(property, u"list-style-type") && !isNamed(property, u"list-style"))
            continue;
        const QStringView value = declaration.sliced(colon + 1);
        const auto open = std::find_if(value.begin(), value.end(), [](QChar c) { return c == u'"' || c == u'\''; });
        if (open == value.end())
            continue;
        const auto close = std::find(open + 1, value.end(), *open);
        const QStringView marker = QStringView(open + 1, close).trimmed();
        if (marker == u"-" || marker == u"\u2013" || marker == u"\u2014")
            return true;
    }
    return false;
}

// A number a list can show: a whole number, else `otherwise`.
int numberOf(const QString& number, int otherwise)
{
    bool ok = false;
    const int read = number.trimmed().toInt(&ok);
    return ok && read >= 0 ? read : otherwise;
}

} // namespace

std::vector<HtmlListTags::List> HtmlListTags::listsOf(QStringView html)
{
    struct Open {
        bool ordered;
        List list;
        std::optional<size_t> made; // where in `lists`, once it holds an item
    };
    std::vector<Open> open;
    std::array<int, 2> openOfKind {}; // unordered lists, ordered ones
    std::vector<List> lists;
    qsizetype at = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (html.sliced(at).startsWith(u"<!--")) {
            at = html.indexOf(u"-->", at);
            if (at < 0)
                break;
            continue;
        }
        const bool closing = html.sliced(at).startsWith(u"</");
        const qsizetype nameStart = at + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && html[nameEnd].isLetterOrNumber())
            ++nameEnd;
        // A '<' that opens no tag is text.
        if (nameEnd == nameStart) {
            ++at;
            continue;
        }
        const QStringView name = html.sliced(nameStart, nameEnd - nameStart);
        at = tagEnd(html, nameEnd);
        const QStringView attributes = html.sliced(nameEnd, at - nameEnd);
        if (!closing && (isNamed(name, u"script") || isNamed(name, u"style"))) {
            at = html.indexOf(QStringLiteral("</").append(name), at, Qt::CaseInsensitive);
            if (at < 0)
                break;
            continue;
        }
        const bool ordered = isNamed(name, u"ol");
        if (ordered || isNamed(name, u"ul")) {
            if (!closing) {
                open.push_back({ordered, {numberOf(attribute(attributes, u"start"), 1), stylesADash(attribute(attributes, u"style"))}, {}});
                ++openOfKind[ordered];
            } else if (openOfKind[ordered] > 0) {
                // Closing a list closes the lists left open inside it.
                for (bool closed = false; !closed; open.pop_back()) {
                    closed = open.back().ordered == ordered;
                    --openOfKind[open.back().ordered];
                }
            }
        } else if (!closing && isNamed(name, u"li") && !open.empty()) {
            Open& list = open.back();
            if (!list.made) {
                list.made = lists.size();
                lists.push_back(list.list);
                lists.back().dash = list.list.dash || stylesADash(attribute(attributes, u"style"));
            }
            lists[*list.made].values.push_back(numberOf(attribute(attributes, u"value"), -1));
        }
    }
    return lists;
}

} // namespace norvelle
