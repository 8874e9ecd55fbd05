#include "support/WindowStacking.h"

#include "support/ProgramRun.h"

namespace norvelle::test {

QString windowProperty(WId window, const QString& property)
{
    const QStringList target = window ? QStringList {QStringLiteral("-id"), QString::number(window)} : QStringList {QStringLiteral("-root")};
    return QString::fromUtf8(runProgram(QStringLiteral("xprop"), target + QStringList {property}));
}

QList<WId> stackingOrder()
{
    QList<WId> windows;
    const QString listed = windowProperty(0, QStringLiteral("_NET_CLIENT_LIST_STACKING")).section(u'#', 1);
    for (const QString& id : listed.split(u',', Qt::SkipEmptyParts)) {
        windows.append(WId(id.trimmed().toULongLong(nullptr, 16)));
    }
    return windows;
}

bool isStackedAbove(WId upper, WId lower)
{
    const QList<WId> order = stackingOrder();
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

} // namespace norvelle::test
