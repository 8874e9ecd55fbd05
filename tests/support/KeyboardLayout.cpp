#include "support/KeyboardLayout.h"

#include <QProcess>
#include <QRegularExpression>

namespace norvelle::test {

namespace {

bool setLayout(const QString& layout)
{
    return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout}) == 0;
}

QString currentLayout()
{
    QProcess query;
    query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    query.waitForFinished();
    const QRegularExpressionMatch found
        = QRegularExpression(QStringLiteral("^layout:\\s*(\\S+)"), QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(query.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(1) : QStringLiteral("us");
}

} // namespace

KeyboardLayout::KeyboardLayout(const QString& layout)
    : m_previous(currentLayout())
    , m_set(setLayout(layout))
{
}

KeyboardLayout::~KeyboardLayout()
{
    setLayout(m_previous);
}

} // namespace norvelle::test
