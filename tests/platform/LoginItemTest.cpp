#include "platform/LoginItem.h"

#include "platform/AppPaths.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace norvelle;

namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The Exec line as a launcher reads it: string escapes first, then "%%", then the quoting,
// which follows the shell's double-quote rules.
QString execCommand(const QString& entry)
{
    const QRegularExpressionMatch match = QRegularExpression("^Exec=(.*)$", QRegularExpression::MultilineOption).match(entry);
    QString value = match.captured(1);
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t')
                : next == 'r'                                    ? QChar('\r')
                                                                 : next;
        } else {
            unescaped += value[i];
        }
    }
    return unescaped.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace

TEST(LoginItem, RegisterWritesAnEntryThatStartsThisProgramAndUnregisterRemovesIt)
{
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
    EXPECT_EQ(LoginItem::filePath(), AppPaths::autostartDirectory() + "/norvelle.desktop");

    EXPECT_EQ(LoginItem::registerItem(), std::nullopt);
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
    const QString entry = readAll(LoginItem::filePath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nName=Norvelle\n"));
    EXPECT_EQ(execCommand(entry), QCoreApplication::applicationFilePath());

    // Registering again replaces the entry rather than failing or adding a second one.
    EXPECT_EQ(LoginItem::registerItem(), std::nullopt);
    EXPECT_EQ(QDir(AppPaths::autostartDirectory()).entryList(QDir::Files), QStringList {"norvelle.desktop"});

    EXPECT_EQ(LoginItem::unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(LoginItem::filePath()));
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
    // Nothing to remove is no failure.
    EXPECT_EQ(LoginItem::unregisterItem(), std::nullopt);
}

// A desktop's start-up at login may not search the user's PATH (systemd's never holds
// ~/.local/bin): the entry names this program by its real path even where the PATH finds it, and
// a desktop hides it once that program is gone.
TEST(LoginItem, TheEntryNamesThisProgramByItsRealPathEvenWhereThePathFindsIt)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString installed = test::TestHomeListener::home() + "/prefix/bin";
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(QFile::link(program, installed + '/' + QFileInfo(program).fileName()));
    const QString path = qEnvironmentVariable("PATH");
    qputenv("PATH", (installed + ':' + path).toLocal8Bit());
    EXPECT_EQ(LoginItem::registerItem(), std::nullopt);
    qputenv("PATH", path.toLocal8Bit());

    const QString entry = readAll(LoginItem::filePath());
    EXPECT_EQ(execCommand(entry), program);
    EXPECT_TRUE(entry.contains("\nTryExec=" + program + "\n"));
    EXPECT_TRUE(entry.contains("\nIcon=app.norvelle.Norvelle\n"));
}

// Launch at login turned on from a copy that is gone since (a deleted build folder), or written
// by name as earlier versions did: the running program writes it again for itself, still on.
TEST(LoginItem, AnEntryThatStartsAnotherProgramIsWrittenAgainForThisOne)
{
    const QString program = QCoreApplication::applicationFilePath();
    for (const QByteArray& stale : {QByteArray("[Desktop Entry]\nType=Application\nExec=/gone/build/norvelle\n"
                                               "TryExec=/gone/build/norvelle\n"),
             QByteArray("[Desktop Entry]\nType=Application\nExec=norvelle\nX-GNOME-Autostart-enabled=true\n")}) {
        writeFile(LoginItem::filePath(), stale);
        EXPECT_EQ(LoginItem::mendIfStale(), std::nullopt);
        EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
        EXPECT_EQ(execCommand(readAll(LoginItem::filePath())), program) << stale.toStdString();
    }

    // An entry already for this program is left as the user has it.
    const QByteArray current = LoginItem::desktopEntry(program).toUtf8() + "X-Mine=kept\n";
    writeFile(LoginItem::filePath(), current);
    EXPECT_EQ(LoginItem::mendIfStale(), std::nullopt);
    EXPECT_EQ(readAll(LoginItem::filePath()).toUtf8(), current);

    // One the user switched off stays off, and none is made where there was none.
    const QByteArray off = "[Desktop Entry]\nExec=/gone/build/norvelle\nHidden=true\n";
    writeFile(LoginItem::filePath(), off);
    EXPECT_EQ(LoginItem::mendIfStale(), std::nullopt);
    EXPECT_EQ(readAll(LoginItem::filePath()).toUtf8(), off);
    QFile::remove(LoginItem::filePath());
    EXPECT_EQ(LoginItem::mendIfStale(), std::nullopt);
    EXPECT_FALSE(QFile::exists(LoginItem::filePath()));
}

TEST(LoginItem, AnEntrySwitchedOffByTheDesktopCountsAsNotRegistered)
{
    writeFile(LoginItem::filePath(), "[Desktop Entry]\nType=Application\nExec=norvelle\nHidden=true\n");
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
    writeFile(LoginItem::filePath(), "[Desktop Entry]\nExec=norvelle\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
    // The same keys in another group are not the entry's.
    writeFile(LoginItem::filePath(), "[Desktop Entry]\nExec=norvelle\n[Desktop Action x]\nHidden=true\n");
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);

    // Turning it on again writes a fresh entry that is on.
    EXPECT_EQ(LoginItem::registerItem(), std::nullopt);
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::enabled);
}

TEST(LoginItem, AProgramPathWithSpacesQuotesAndPercentSignsStillStartsThatProgram)
{
    const QString folder = test::TestHomeListener::home() + "/My \"odd\" $HOME `x` 100% \\ folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = test::TestHomeListener::home() + "/started";
    const QString program = folder + "/norvelle";
    writeFile(program, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString command = execCommand(LoginItem::desktopEntry(program));
    EXPECT_NE(command, program); // it had to be quoted
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(LoginItem, AFolderThatCannotBeMadeReportsTheFailureAndLeavesItOff)
{
    // A file where the autostart folder belongs: nothing can be written below it.
    writeFile(AppPaths::autostartDirectory(), "not a folder");
    const std::optional<QString> error = LoginItem::registerItem();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::notRegistered);
}
