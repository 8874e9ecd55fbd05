// The program as a process: one copy per user, an orderly exit on the termination signals, and
// the network code it loads only when it goes online.
#include "account/StoredSyncSession.h"
#include "account/SyncCredentialStore.h"
#include "objectstore/SqliteConnection.h"
#include "platform/SingleInstanceGuard.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/ExclusiveTransaction.h"
#include "support/LoopbackApiServer.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/TrayHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr int waitMs = 20000;

using norvelle::test::laterLaunch;
using norvelle::test::programPath;
using norvelle::test::RunningProgram;
using norvelle::test::windowsTitled;

void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}

// A new note from the hot key, with the keyboard.
void newSticky()
{
    const int untitled = windowsTitled(QStringLiteral("Untitled"));
    xdotool({"key", "super+shift+n"});
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QStringLiteral("Untitled")) > untitled; }, waitMs));
    // The new window has the keyboard once the window manager has activated it.
    ASSERT_TRUE(norvelle::test::waitUntil([] {
        return norvelle::test::xdotoolOutput({"getactivewindow", "getwindowname"}).trimmed() == "Untitled";
    },
        waitMs));
}

// A new note from the hot key, with `text` typed into it (its title once saved).
void newStickyWithText(const QString& text)
{
    newSticky();
    xdotool({"type", "--delay", "20", text});
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(text) == 1; }, waitMs)) << text.toStdString();
}

// A stored session from `server`, which answers every pull with nothing new.
void signInAt(norvelle::test::LoopbackApiServer& server)
{
    server.useAsApiBase();
    server.replyAlways("/v1/notes/sync", norvelle::test::ScriptedReply::json(200, {{"applied", QJsonObject {{"applied", QJsonArray()}}}, {"outgoing", QJsonArray()}}));
    const norvelle::StoredSyncSession session {"user-1", "access-1", "refresh-1", QDateTime::currentDateTimeUtc().addDays(30)};
    ASSERT_FALSE(norvelle::SyncCredentialStore().save(session, server.baseURL()));
}

} // namespace

TEST(ProcessLife, StickiesOpenAtTheTerminationSignalAreSavedAndTheNextLaunchOpensNone)
{
    {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        newStickyWithText(QStringLiteral("first sticky"));
        newStickyWithText(QStringLiteral("second sticky"));

        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs));
        EXPECT_EQ(program.process().exitCode(), 0);
    }
    EXPECT_EQ(windowsTitled(QStringLiteral("first sticky")), 0);
    {
        norvelle::PersistenceController store;
        QStringList texts;
        for (const auto& note : store.viewContext().fetch(norvelle::StickyNote::fetchRequest())) {
            texts << note->plainText();
        }
        texts.sort();
        EXPECT_EQ(texts, QStringList({"first sticky", "second sticky"}));
    }

    RunningProgram relaunched;
    ASSERT_TRUE(relaunched.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return relaunched.isListening(); }, waitMs));
    // The launch is over once it answers; give a late window time to map all the same.
    QThread::msleep(1500);
    EXPECT_EQ(windowsTitled(QStringLiteral("first sticky")), 0);
    EXPECT_EQ(windowsTitled(QStringLiteral("second sticky")), 0);
}

// The store kept in another folder, with a link to it where Norvelle looks: SQLite keeps the log
// beside the file the link names, and a kill leaves the last notes in that log.
TEST(ProcessLife, NotesInTheLogOfAStoreBehindALinkOutliveAKillAndTheLinkStays)
{
    const QString path = norvelle::PersistenceController::storePath();
    const QString synced = norvelle::test::TestHomeListener::home() + "/synced";
    const QString file = synced + "/notes.sqlite";
    {
        norvelle::PersistenceController store;
        ASSERT_FALSE(store.loadError());
    }
    ASSERT_TRUE(QDir().mkpath(synced));
    ASSERT_TRUE(QFile::rename(path, file));
    ASSERT_TRUE(QFile::link(file, path));

    // Long enough that the store grows by pages only its log holds.
    QStringList typed;
    {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        for (const QString& title : QStringList {"first of three", "second of three", "third of three"}) {
            QString text = title;
            for (int line = 1; line <= 60; ++line) {
                text += QStringLiteral("\nline %1 of %2, kept in a synced folder").arg(line).arg(title);
            }
            typed << text;
            norvelle::test::runProgram("xclip", {"-selection", "clipboard"}, text.toUtf8());
            newSticky();
            xdotool({"key", "ctrl+v"});
            // Named by its first line once saved.
            ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(title) == 1; }, waitMs)) << title.toStdString();
        }
        ::kill(static_cast<pid_t>(program.process().processId()), SIGKILL);
        ASSERT_TRUE(program.process().waitForFinished(waitMs));
    }
    // Beyond its header, the log holds the notes.
    ASSERT_GT(QFileInfo(file + "-wal").size(), 32);

    {
        RunningProgram relaunched;
        ASSERT_TRUE(relaunched.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return relaunched.isListening(); }, waitMs));
        ::kill(static_cast<pid_t>(relaunched.process().processId()), SIGTERM);
        ASSERT_TRUE(relaunched.process().waitForFinished(waitMs));
    }
    EXPECT_EQ(QFileInfo(path).symLinkTarget().toStdString(), file.toStdString());
    EXPECT_EQ(QDir(norvelle::PersistenceController::storeDirectory()).entryList({"Norvelle.sqlite*"}, QDir::AllEntries | QDir::System),
        QStringList {"Norvelle.sqlite"});
    EXPECT_TRUE(QDir(synced).entryList({"*.broken-*"}, QDir::AllEntries | QDir::System).isEmpty());
    norvelle::PersistenceController store;
    ASSERT_FALSE(store.loadError());
    EXPECT_TRUE(store.filesSetAside().isEmpty());
    QStringList texts;
    for (const auto& note : store.viewContext().fetch(norvelle::StickyNote::fetchRequest())) {
        texts << note->plainText();
    }
    texts.sort();
    EXPECT_EQ(texts.join("\n---\n").toStdString(), typed.join("\n---\n").toStdString());
}

// Wrapped at word boundaries, a megabyte with no place to break a line held the program for
// minutes: no hot key, no quit, and a kill lost the text. Laid out whole, ten megabytes held it
// for seconds.
TEST(ProcessLife, TenMegabytesOnOneLinePastedIntoANewStickyAreShownKeptWholeAndTheProgramAnswers)
{
    QByteArray line(10'000'000, 'a');
    for (qsizetype i = 0; i < line.size(); ++i) {
        line[i] = char('a' + (i * 7919) % 26);
    }
    {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        norvelle::test::runProgram("xclip", {"-selection", "clipboard"}, line);
        xdotool({"key", "super+shift+n"});
        ASSERT_TRUE(norvelle::test::waitUntil([] {
            return norvelle::test::xdotoolOutput({"getactivewindow", "getwindowname"}).trimmed() == "Untitled";
        },
            waitMs));
        xdotool({"key", "ctrl+v"});
        // The clip strip opens meanwhile (how soon is HugeLineBench's to measure).
        const int shown = windowsTitled(QString());
        xdotool({"key", "super+shift+v"});
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QString()) > shown; }, waitMs));
        xdotool({"key", "Escape"});
        // Named by the line's first characters once the paste is saved.
        const QString title = QString::fromLatin1(line.left(300)) + QStringLiteral("\u2026");
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(title) == 1; }, waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));

        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs));
    }
    norvelle::PersistenceController store;
    const auto notes = store.viewContext().fetch(norvelle::StickyNote::fetchRequest());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front()->plainText(), QString::fromLatin1(line));
}

// A backup tool running at login holds the store: the program starts all the same, its hot keys
// and clipboard history work, and the notes follow once the store is free.
TEST(ProcessLife, AStoreHeldAtLaunchLeavesTheHotKeysWorkingAndTheNotesFollowOnceItIsFree)
{
    {
        norvelle::PersistenceController store;
        norvelle::StickyNote::insert(store.viewContext())->setPlainText(QStringLiteral("kept"));
        store.save();
    }
    norvelle::test::ExclusiveTransaction other(norvelle::PersistenceController::storePath());
    ASSERT_TRUE(other.hold()) << "the sqlite3 shell could not hold the store";

    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
    // The notice of the wait.
    ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 1; }, waitMs));
    const int shown = windowsTitled(QString());
    ASSERT_TRUE(norvelle::test::waitUntil([&] {
        QProcess::execute(QStringLiteral("xdotool"), {"key", "super+shift+v"});
        return norvelle::test::waitUntil([&] { return windowsTitled(QString()) > shown; }, 2000);
    },
        waitMs))
        << "the clipboard history does not open";
    xdotool({"key", "Escape"});

    other.release();
    // The notice goes, and the workspace (no tray here) opens with the notes: a window far
    // wider than the notice.
    ASSERT_TRUE(norvelle::test::waitUntil([] {
        const QString geometry = norvelle::test::xdotoolOutput({"search", "--onlyvisible", "--name", "^Norvelle$", "getwindowgeometry"});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x")).match(geometry);
        return windowsTitled(QStringLiteral("Norvelle")) == 1 && size.hasMatch() && size.captured(1).toInt() >= 800;
    },
        waitMs));
    newStickyWithText(QStringLiteral("after"));
    ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
    ASSERT_TRUE(program.process().waitForFinished(waitMs));
    EXPECT_EQ(program.process().exitCode(), 0);

    norvelle::PersistenceController store;
    ASSERT_FALSE(store.loadError());
    QStringList texts;
    for (const auto& note : store.viewContext().fetch(norvelle::StickyNote::fetchRequest())) {
        texts << note->plainText();
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({"after", "kept"}));
    EXPECT_TRUE(QDir(norvelle::PersistenceController::storeDirectory()).entryList({"*.broken-*"}, QDir::AllEntries).isEmpty());
}

// A store file that cannot be a store is kept aside for an empty one: the user learns where.
TEST(ProcessLife, ANoteStoreSetAsideIsToldAtLaunchNamingTheFileKeptAside)
{
    const QString folder = norvelle::PersistenceController::storeDirectory();
    const QString path = norvelle::PersistenceController::storePath();
    const std::vector<std::pair<const char*, std::function<bool()>>> spoilers = {
        {"random bytes", [&] {
             QFile file(path);
             QByteArray bytes(8192, '\0');
             for (qsizetype i = 0; i < bytes.size(); ++i) {
                 bytes[i] = char((i * 7919 + 13) % 251);
             }
             return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
         }},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a directory", [&] { return QDir().mkdir(path); }},
        {"a link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const auto& [name, spoil] : spoilers) {
        ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder)) << name;
        ASSERT_TRUE(spoil()) << name;

        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        // The notice, next to the workspace that opens too (no tray here) with the same name.
        EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 2; }, waitMs)) << name;
        EXPECT_EQ(QDir(folder).entryList({"Norvelle.sqlite.broken-*"}, QDir::AllEntries | QDir::System).size(), 1) << name;

        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs)) << name;
    }
}

// A -wal or -shm that is not a file holds no log: it is kept aside, the user is told, and the
// notes open as they are, with the last saves a sound log beside them still holds.
TEST(ProcessLife, AStoreCompanionThatIsNotAFileIsSetAsideAndTheNotesOpen)
{
    const QString folder = norvelle::PersistenceController::storeDirectory();
    const QString path = norvelle::PersistenceController::storePath();
    struct Spoiler {
        const char* name;
        QString suffix;
        std::function<bool(const QString&)> spoil;
    };
    const std::vector<Spoiler> spoilers = {
        {"a directory for the log", "-wal", [](const QString& file) { return QDir().mkdir(file); }},
        {"a link to /dev/zero for the log", "-wal", [](const QString& file) { return QFile::link(QStringLiteral("/dev/zero"), file); }},
        {"a FIFO for the index", "-shm", [](const QString& file) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }},
        {"a directory for the index", "-shm", [](const QString& file) { return QDir().mkdir(file); }},
    };
    for (const auto& [name, suffix, spoil] : spoilers) {
        ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder)) << name;
        {
            norvelle::PersistenceController store;
            norvelle::StickyNote::insert(store.viewContext())->setTitle(QString::fromLatin1(name));
            store.save();
            // Beside a bad index, the note stays in the log only.
            if (suffix == "-shm") {
                store.container().mainConnection().leaveFilesAsTheyAreOnClose();
            }
        }
        QFile::remove(path + suffix);
        ASSERT_TRUE(spoil(path + suffix)) << name;

        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        // The notice, next to the workspace that opens too (no tray here) with the same name.
        EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 2; }, waitMs)) << name;
        const QStringList aside = QDir(folder).entryList({"Norvelle.sqlite.broken-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1) << name;
        EXPECT_TRUE(aside.front().endsWith(suffix)) << name;
        const QFileInfo kept(folder + "/" + aside.front());
        EXPECT_TRUE(kept.isSymLink() || (kept.exists() && !kept.isFile())) << name;
        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs)) << name;

        // The program's own log and index are regular files: the next launch keeps them.
        norvelle::PersistenceController store;
        ASSERT_FALSE(store.loadError()) << name;
        EXPECT_TRUE(store.companionsSetAside().isEmpty()) << name;
        EXPECT_TRUE(store.filesSetAside().isEmpty()) << name;
        const auto notes = store.viewContext().fetch(norvelle::StickyNote::fetchRequest());
        ASSERT_EQ(notes.size(), 1u) << name;
        EXPECT_EQ(notes.front()->title(), QString::fromLatin1(name));
    }
}

// The launch waits in its dialog for the user; a request to end the program does not wait.
TEST(ProcessLife, EachSignalEndsTheProgramWhileItExplainsAStoreItCannotOpen)
{
    // A file where the store's folder should be: no store can be made.
    const QString folder = norvelle::PersistenceController::storeDirectory();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 1; }, waitMs)) << signalNumber;

        ::kill(static_cast<pid_t>(program.process().processId()), signalNumber);
        ASSERT_TRUE(program.process().waitForFinished(waitMs)) << signalNumber;
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << signalNumber;
    }
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

// Another program (a backup tool, the sqlite3 shell) holds the store while the user types: the
// note goes on taking keys, the notice tells of the wait, and nothing typed is lost.
TEST(ProcessLife, WhatIsTypedWhileAnotherProgramHoldsTheStoreIsSavedOnceItLetsGoAndKeptOverARelaunch)
{
    {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        newStickyWithText(QStringLiteral("draft"));

        norvelle::test::ExclusiveTransaction other(norvelle::PersistenceController::storePath());
        ASSERT_TRUE(other.hold()) << "the sqlite3 shell could not hold the store";
        // (The workspace, opened by the second launch that found this one, bears the same name.)
        const int named = windowsTitled(QStringLiteral("Norvelle"));
        xdotool({"type", "X"});
        EXPECT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QStringLiteral("Norvelle")) == named + 1; }, waitMs))
            << "no notice of the refused save";
        xdotool({"type", "--delay", "20", "held"});
        ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("draftXheld")) == 1; }, waitMs))
            << "the keys typed while the store is held were not taken";
        other.release();

        ASSERT_TRUE(norvelle::test::waitUntil([] {
            QProcess::execute(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^draftXheld$", "windowactivate"});
            return norvelle::test::xdotoolOutput({"getactivewindow", "getwindowname"}).trimmed() == "draftXheld";
        },
            waitMs));
        xdotool({"key", "End", "type", "Y"});
        ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("draftXheldY")) == 1; }, waitMs));
        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs));
    }
    {
        RunningProgram relaunched;
        ASSERT_TRUE(relaunched.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return relaunched.isListening(); }, waitMs));
        ::kill(static_cast<pid_t>(relaunched.process().processId()), SIGTERM);
        ASSERT_TRUE(relaunched.process().waitForFinished(waitMs));
    }
    norvelle::PersistenceController store;
    ASSERT_FALSE(store.loadError());
    const auto notes = store.viewContext().fetch(norvelle::StickyNote::fetchRequest());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front()->plainText(), "draftXheldY");
}

// A logout sends the termination signal and does not wait long: what the store would not take is
// kept in a file only the user may read, and the next launch puts it back and says so once.
TEST(ProcessLife, WhatIsTypedWhileTheStoreIsHeldOutlivesTheTerminationSignalAndComesBackAtTheNextLaunch)
{
    const QString kept = norvelle::PersistenceController::storeDirectory() + QStringLiteral("/Norvelle.unsaved.json");
    {
        norvelle::test::ExclusiveTransaction other(norvelle::PersistenceController::storePath());
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        newStickyWithText(QStringLiteral("draft"));
        ASSERT_TRUE(other.hold()) << "the sqlite3 shell could not hold the store";
        xdotool({"type", "--delay", "20", " held"});
        ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("draft held")) == 1; }, waitMs));

        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(program.process().waitForFinished(waitMs));
        EXPECT_EQ(program.process().exitCode(), 0);
        ASSERT_TRUE(QFileInfo::exists(kept));
        EXPECT_EQ(QFileInfo(kept).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
    }
    {
        RunningProgram relaunched;
        ASSERT_TRUE(relaunched.process().waitForStarted(waitMs));
        // The notice, next to the workspace that opens too (no tray here) with the same name.
        EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 2; }, waitMs));
        EXPECT_FALSE(QFileInfo::exists(kept));
        ::kill(static_cast<pid_t>(relaunched.process().processId()), SIGTERM);
        ASSERT_TRUE(relaunched.process().waitForFinished(waitMs));
    }
    {
        norvelle::PersistenceController store;
        const auto notes = store.viewContext().fetch(norvelle::StickyNote::fetchRequest());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes.front()->plainText(), "draft held");
    }
    // Told once: the next launch has nothing to say.
    RunningProgram again;
    ASSERT_TRUE(again.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return again.isListening(); }, waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 1; }, waitMs));
    QThread::msleep(1500);
    EXPECT_EQ(windowsTitled(QStringLiteral("Norvelle")), 1);
}

TEST(ProcessLife, AFileSizeLimitReachedWhileTypingIsToldAsAFullDiskAndTheTextIsSavedOnceLifted)
{
    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
    newStickyWithText(QStringLiteral("draft"));

    // The user's file size limit (ulimit -f) lowered under the running program.
    const pid_t pid = static_cast<pid_t>(program.process().processId());
    rlimit limit {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit), 0);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 1;
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
    const int named = windowsTitled(QStringLiteral("Norvelle"));
    xdotool({"type", "X"});
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QStringLiteral("Norvelle")) == named + 1; }, waitMs))
        << "no notice of the failed save";
    ASSERT_EQ(program.process().state(), QProcess::Running);

    limit.rlim_cur = unlimited;
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QStringLiteral("Norvelle")) == named; }, waitMs))
        << "the notice stays once the note is saved";
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(program.process().waitForFinished(waitMs));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);

    norvelle::PersistenceController store;
    ASSERT_FALSE(store.loadError());
    EXPECT_EQ(store.viewContext().fetch(norvelle::StickyNote::fetchRequest()).at(0)->plainText(), "draftX");
}

// How the program lives with a file size limit is its own: the programs it starts (the browser,
// the desktop's opener) meet a limit as they would started from anywhere else.
TEST(ProcessLife, AProgramItOpensIsNotStartedIgnoringTheFileSizeSignal)
{
    // The desktop's opener, standing in: it writes down the signals it was started ignoring.
    const QString folder = norvelle::test::TestHomeListener::home() + "/bin";
    const QString record = norvelle::test::TestHomeListener::home() + "/opener-started";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile opener(folder + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status > '%1.part' && echo \"$1\" >> '%1.part' && mv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    opener.close();
    ASSERT_TRUE(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", folder + ":" + environment.value("PATH"));

    RunningProgram program(programPath(), environment);
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
    newSticky();
    xdotool({"key", "ctrl+comma"});
    ASSERT_TRUE(norvelle::test::waitUntil([] {
        return norvelle::test::xdotoolOutput({"getactivewindow", "getwindowname"}).trimmed() == "Settings";
    },
        waitMs));
    // From the first pane's row down the list to Privacy, then on to its "Open Privacy Policy".
    for (int row = 0; row < 6; ++row) {
        xdotool({"key", "Down"});
    }
    xdotool({"key", "space", "Tab", "Tab", "space"});
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return QFile::exists(record); }, waitMs)) << "the opener never ran";

    QFile started(record);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = started.readAll().split('\n');
    EXPECT_TRUE(lines.value(1).endsWith("/privacy")) << lines.value(1).toStdString();
    bool read = false;
    const qulonglong ignored = lines.value(0).mid(int(qstrlen("SigIgn:"))).trimmed().toULongLong(&read, 16);
    ASSERT_TRUE(read) << lines.value(0).toStdString();
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0ULL) << "the opener was started ignoring the file size signal";
}

TEST(ProcessLife, SecondLaunchHandsOverAndEachSignalEndsTheProgramCleanly)
{
    ASSERT_TRUE(QFile::exists(programPath()));
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        RunningProgram program;
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));

        ::kill(static_cast<pid_t>(program.process().processId()), signalNumber);
        ASSERT_TRUE(program.process().waitForFinished(waitMs)) << signalNumber;
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(program.process().exitCode(), 0) << signalNumber;
    }
}

TEST(ProcessLife, WithAStoredSessionTheProgramLoadsItsNetworkCodeAndPulls)
{
    norvelle::test::LoopbackApiServer server;
    server.useAsApiBase();
    const norvelle::StoredSyncSession session {"user-1", "access-1", "refresh-1", QDateTime::currentDateTimeUtc().addDays(30)};
    ASSERT_FALSE(norvelle::SyncCredentialStore().save(session, server.baseURL()));

    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return !server.requests().isEmpty(); }, waitMs));
    EXPECT_EQ(server.requests().value(0).header("authorization"), "Bearer access-1");
}

// The build folder a copied program came from may hold anyone's file by the module's name.
TEST(ProcessLife, ACopiedProgramLoadsItsNetworkCodeOnlyFromBesideItself)
{
    norvelle::test::LoopbackApiServer server;
    ASSERT_NO_FATAL_FAILURE(signInAt(server));
    const QString folder = norvelle::test::TestHomeListener::home() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + "/norvelle";
    ASSERT_TRUE(QFile::copy(programPath(), copy));

    {
        // Without the module beside it, the pull at quit cannot go out, and the program still
        // ends as it should.
        RunningProgram program(copy);
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.isListening(); }, waitMs));
        ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
        ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.process().state() == QProcess::NotRunning; }, waitMs));
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_EQ(server.requests().size(), 0);
    }

    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/../libnorvelle-network.so", folder + "/libnorvelle-network.so"));
    RunningProgram program(copy);
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return !server.requests("/v1/notes/sync").isEmpty(); }, waitMs));
}

TEST(ProcessLife, ThePullAtQuitReachesTheServer)
{
    norvelle::test::LoopbackApiServer server;
    ASSERT_NO_FATAL_FAILURE(signInAt(server));

    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return server.requests("/v1/notes/sync").size() == 1; }, waitMs));
    ::kill(static_cast<pid_t>(program.process().processId()), SIGTERM);
    // The server keeps answering while the program ends.
    ASSERT_TRUE(norvelle::test::waitUntil([&] { return program.process().state() == QProcess::NotRunning; }, waitMs));
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return server.requests("/v1/notes/sync").size() == 2; }, waitMs));
    EXPECT_EQ(program.process().exitCode(), 0);
}

// Desktops that do not let a program grab keys have the user bind these commands instead.
TEST(ProcessLife, TheHotKeyActionsRunInTheRunningCopyFromTheCommandLine)
{
    norvelle::test::TrayHost tray;
    ASSERT_TRUE(tray.isRunning());
    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(norvelle::test::waitUntil([] { return RunningProgram::takesRequests(); }, waitMs));
    // With a tray the launch itself shows no window.
    ASSERT_EQ(windowsTitled(QStringLiteral("Norvelle")), 0);

    EXPECT_EQ(laterLaunch({"--open-workspace"}), 0);
    EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 1; }, waitMs))
        << "no workspace";

    EXPECT_EQ(laterLaunch({"--new-note"}), 0);
    ASSERT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Untitled")) == 1; }, waitMs))
        << "no new note";
    ASSERT_TRUE(norvelle::test::waitUntil([] {
        return norvelle::test::xdotoolOutput({"getactivewindow", "getwindowname"}).trimmed() == "Untitled";
    },
        waitMs));
    xdotool({"type", "--delay", "20", "bound by hand"});
    EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("bound by hand")) == 1; }, waitMs));

    const int shown = windowsTitled(QString());
    EXPECT_EQ(laterLaunch({"--toggle-clip-strip"}), 0);
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QString()) == shown + 1; }, waitMs)) << "no clip strip";
    EXPECT_EQ(laterLaunch({"--toggle-clip-strip"}), 0);
    EXPECT_TRUE(norvelle::test::waitUntil([&] { return windowsTitled(QString()) == shown; }, waitMs))
        << "the second call left the strip open";

    // Requests the running copy does not know leave it as it is.
    EXPECT_EQ(laterLaunch({"--no-such-action"}), 2);
    {
        QLocalSocket caller;
        caller.connectToServer(norvelle::SingleInstanceGuard::defaultSocketPath());
        ASSERT_TRUE(caller.waitForConnected(waitMs));
        caller.write("run no-such-action\n");
        caller.flush();
        EXPECT_TRUE(norvelle::test::waitUntil([&] { return caller.state() == QLocalSocket::UnconnectedState; }, waitMs));
    }
    EXPECT_EQ(program.process().state(), QProcess::Running);
    EXPECT_EQ(windowsTitled(QString()), shown);
}

TEST(ProcessLife, AHotKeyActionFromTheCommandLineWithNoCopyRunningStartsOneAndRunsIt)
{
    norvelle::test::TrayHost tray;
    ASSERT_TRUE(tray.isRunning());
    RunningProgram program(programPath(), QProcessEnvironment::systemEnvironment(), {"--open-workspace"});
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    EXPECT_TRUE(norvelle::test::waitUntil([] { return windowsTitled(QStringLiteral("Norvelle")) == 1; }, waitMs))
        << "no workspace";
    EXPECT_TRUE(norvelle::test::waitUntil([] { return RunningProgram::takesRequests(); }, waitMs));
    EXPECT_EQ(program.process().state(), QProcess::Running);
}
