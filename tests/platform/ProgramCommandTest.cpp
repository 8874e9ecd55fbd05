// The command that starts this very program, as a shell reads it.
#include "platform/ProgramCommand.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace norvelle {
namespace {

// What the shell makes of `word` as one argument.
QString throughTheShell(const QString& word)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + word});
    shell.waitForFinished(30000);
    return QString::fromUtf8(shell.readAllStandardOutput());
}

TEST(ProgramCommand, AShellReadsEveryPathAsTheOneWordItIs)
{
    EXPECT_EQ(shellWord("/usr/bin/norvelle"), "/usr/bin/norvelle");
    for (const QString& path : {QStringLiteral("/home/me/my build/norvelle"), QStringLiteral("/tmp/it's/norvelle"),
             QStringLiteral("/tmp/$HOME/*/norvelle"), QStringLiteral("/tmp/a\"b`c\\d;e&f/norvelle"),
             QStringLiteral("/tmp/été/norvelle"), QString()}) {
        EXPECT_EQ(throughTheShell(shellWord(path)), path + '|') << shellWord(path).toStdString();
    }
}

} // namespace
} // namespace norvelle
