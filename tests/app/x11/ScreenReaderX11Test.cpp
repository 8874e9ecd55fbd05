// What a screen reader gets from the running program: its windows read through the desktop's
// accessibility bus (AT-SPI) by another program, on a session bus of the test's own, with the
// windows opened by their hot keys as a user does.
#include "platform/UserDefaults.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace norvelle;

namespace {

constexpr int waitMs = 30000;

// One object as the reader saw it.
struct Accessible {
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
    QString description {};
    QString value {};
};

class ScreenReaderX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        ASSERT_TRUE(bus.waitForFinished(waitMs));
        const QStringList printed = QString::fromUtf8(bus.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(printed.size(), 2) << "dbus-daemon said: " << printed.join(' ').toStdString();
        m_busPid = printed[1].toLongLong();
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), printed[0]);
        m_environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        // A program of an earlier test may have left its session's accessibility bus named on
        // the display, where the bus's registry would look first.
        test::runProgram(QStringLiteral("xprop"), {"-root", "-remove", "AT_SPI_BUS"});
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(waitMs);
        }
        // The accessibility bus and its registry end with the session bus.
        if (m_busPid > 0) {
            ::kill(pid_t(m_busPid), SIGTERM);
        }
    }

    void start(bool onboarded = true)
    {
        UserDefaults::standard().set("norvelle.hasCompletedOnboarding", onboarded);
        UserDefaults::standard().synchronize();
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QCoreApplication::applicationDirPath() + "/../norvelle", {});
        ASSERT_TRUE(m_program.waitForStarted(waitMs));
    }

    // Starts the program on its first run and goes through the welcome past the four pages that
    // tell what the program does.
    void startAtTheWelcomesLastPage()
    {
        start(false);
        ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(read())).contains("Continue"); }, waitMs));
        for (int page = 0; page < 4; ++page) {
            read(QStringLiteral("Continue"));
        }
        ASSERT_TRUE(test::waitUntil(
            [&] { return names(showingButtons(read())).contains("Sign in to sync across your computers"); }, waitMs));
    }

    // Starts the program on its first run and goes through the welcome to its sign-in form, where
    // the keyboard is in the email field.
    void startAtTheWelcomesSignIn()
    {
        ASSERT_NO_FATAL_FAILURE(startAtTheWelcomesLastPage());
        read(QStringLiteral("Sign in to sync across your computers"));
        QList<Accessible> form;
        ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(form = read())).contains("Continue without an account"); }, waitMs))
            << names(form).join(", ").toStdString();
    }

    // The program's objects as the reader finds them, after it pressed the button `press`.
    QList<Accessible> read(const QString& press = {})
    {
        QStringList arguments {QStringLiteral("Norvelle")};
        if (!press.isEmpty()) {
            arguments << QStringLiteral("--press") << press;
        }
        QProcess reader;
        startReader(reader, arguments);
        reader.waitForFinished(waitMs);
        return parsed(reader.readAllStandardOutput());
    }

    // The window the focus goes to when `act` has run, as the reader finds it.
    QList<Accessible> readFocusedWindowAfter(const std::function<void()>& act)
    {
        return parsed(followAfter({QStringLiteral("--follow-focus")}, act));
    }

    // What the reader hears take the focus once `act` has run: "role<TAB>name" of each of the
    // next `count` controls or items.
    std::string focusedAfter(const std::function<void()>& act, int count)
    {
        QStringList heard;
        for (const QString& line : followItemsAfter(act, count)) {
            heard << line.section('\t', 0, 1);
        }
        return heard.join(QStringLiteral(" | ")).toStdString();
    }

    // What the reader hears announced once `act` has run: the words of the alert that showed.
    QString alertAfter(const std::function<void()>& act)
    {
        return QString::fromUtf8(followAfter({QStringLiteral("--follow-alerts")}, act)).trimmed();
    }

    // What the reader, listening for news as `follow` asks, prints once `act` has run.
    QByteArray followAfter(const QStringList& follow, const std::function<void()>& act)
    {
        QProcess reader;
        startReader(reader, QStringList {QStringLiteral("Norvelle")} + follow);
        if (!test::waitUntil([&] { return reader.canReadLine(); }, waitMs) || reader.readLine() != "listening\n") {
            return {};
        }
        act();
        reader.waitForFinished(waitMs);
        return reader.readAllStandardOutput();
    }

    // The objects that took the focus, as the reader heard of them once `act` has run, until it
    // heard `count`: "role, name, 2 of 3".
    QStringList focusNewsAfter(const std::function<void()>& act, int count)
    {
        QStringList heard;
        for (const QString& line : followItemsAfter(act, count)) {
            // The states are read when the news arrives, by when the keyboard may have moved on.
            heard << line.split('\t').mid(0, 3).join(QStringLiteral(", "));
        }
        return heard;
    }

    // The reader's lines for the next `count` objects that took the focus once `act` has run:
    // "role<TAB>name<TAB>2 of 3<TAB>states".
    QStringList followItemsAfter(const std::function<void()>& act, int count)
    {
        return QString::fromUtf8(followAfter({QStringLiteral("--follow-items"), QString::number(count)}, act))
            .split('\n', Qt::SkipEmptyParts);
    }

    // The workspace's three notes as rows, listed, with the keyboard on the first as Down from the
    // search field takes it there.
    void openNotesAsRows()
    {
        {
            PersistenceController store;
            addNote(store.viewContext(), QStringLiteral("Groceries"), 1);
            addNote(store.viewContext(), QStringLiteral("Trip plans"), 2);
            addNote(store.viewContext(), QStringLiteral("Reading list"), 3);
            ASSERT_FALSE(store.viewContext().save().has_value());
        }
        start();
        pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return listItems(found).contains("Groceries"); });
        read(QStringLiteral("List"));
        // The news of the search field, then of the notes.
        focusNewsAfter([] { test::xdotool({"key", "ctrl+f", "Down"}); }, 2);
    }

    // The text of each of the program's editable fields, one a line.
    QStringList readTexts()
    {
        QProcess reader;
        startReader(reader, {QStringLiteral("Norvelle"), QStringLiteral("--text")});
        reader.waitForFinished(waitMs);
        return QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // The texts the program says were put into its fields once `act` has run, up to `last`.
    QStringList readInsertionsAfter(const std::function<void()>& act, const QString& last)
    {
        return QString::fromUtf8(followAfter({QStringLiteral("--follow-insertions"), last}, act)).split('\n', Qt::SkipEmptyParts);
    }

    // The first `count` changes the program says it made to its fields' text once `act` has run,
    // each "insert" or "delete", a tab and the text.
    QStringList readTextChangesAfter(const std::function<void()>& act, int count)
    {
        return QString::fromUtf8(followAfter({QStringLiteral("--follow-text-changes"), QString::number(count)}, act)).split('\n', Qt::SkipEmptyParts);
    }

    void startReader(QProcess& reader, const QStringList& arguments)
    {
        reader.setProcessEnvironment(m_environment);
        // Debian's own Python, which has the bus's bindings, whatever else is on the path.
        reader.start(QStringLiteral(NORVELLE_ACCESSIBLE_TREE), QStringList(arguments) << QStringLiteral("--details"));
    }

    static QList<Accessible> parsed(const QByteArray& output)
    {
        QList<Accessible> found;
        for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 6) {
                found.append({fields[0].toInt(), fields[1], fields[2], fields[3].split(',', Qt::SkipEmptyParts), fields[4], fields[5]});
            }
        }
        return found;
    }

    // The popover the button `press` opens, met as Tab takes the keyboard into it; a press heard
    // before the program learnt of the reader is made again.
    QList<Accessible> readPopoverOpenedBy(const QString& press, const QString& expected)
    {
        QList<Accessible> found;
        for (int attempt = 0; attempt < 4 && !names(found).contains(expected); ++attempt) {
            found = readFocusedWindowAfter([&] {
                read(press);
                test::xdotool({"key", "Tab"});
            });
        }
        return found;
    }

    // Presses `keys` until the reader finds what `done` asks for (a hot key may not be grabbed yet).
    QList<Accessible> pressUntilRead(const QString& keys, const std::function<bool(const QList<Accessible>&)>& done)
    {
        QList<Accessible> found;
        test::waitUntil([&] {
            test::xdotool({"key", keys});
            return test::waitUntil([&] { return done(found = read()); }, 3000);
        },
            waitMs);
        return found;
    }

    // The names of the objects of `role` in `state`, in order.
    static QStringList namesIn(const QList<Accessible>& found, const QString& role, const QString& state)
    {
        QStringList names;
        for (const Accessible& accessible : found) {
            if (accessible.role == role && accessible.states.contains(state)) {
                names << accessible.name;
            }
        }
        return names;
    }

    // The names of the list items showing, in order.
    static QStringList listItems(const QList<Accessible>& found) { return namesIn(found, "list item", "showing"); }

    // The push buttons and radio buttons showing.
    static QList<Accessible> showingButtons(const QList<Accessible>& found)
    {
        QList<Accessible> buttons;
        for (const Accessible& accessible : found) {
            if ((accessible.role == "push button" || accessible.role == "radio button") && accessible.states.contains("showing")) {
                buttons << accessible;
            }
        }
        return buttons;
    }

    // The states of the one object of `role` called `name`; "missing" when there is none.
    static QStringList statesOf(const QList<Accessible>& found, const QString& role, const QString& name)
    {
        for (const Accessible& accessible : found) {
            if (accessible.role == role && accessible.name == name) {
                return accessible.states;
            }
        }
        return {QStringLiteral("missing")};
    }

    // The roles of the objects called `name`.
    static QStringList rolesNamed(const QList<Accessible>& found, const QString& name)
    {
        QStringList roles;
        for (const Accessible& accessible : found) {
            if (accessible.name == name) {
                roles << accessible.role;
            }
        }
        return roles;
    }

    // The objects of the window called `title`, the window first.
    static QList<Accessible> windowNamed(const QList<Accessible>& found, const QString& title)
    {
        QList<Accessible> window;
        for (const Accessible& accessible : found) {
            if (!window.isEmpty() && accessible.depth <= window.first().depth) {
                break;
            }
            if (!window.isEmpty() || (accessible.depth == 1 && accessible.name == title)) {
                window << accessible;
            }
        }
        return window;
    }

    static QStringList rolesOf(const QList<Accessible>& found)
    {
        QStringList roles;
        for (const Accessible& accessible : found) {
            roles << accessible.role;
        }
        return roles;
    }

    // The program started, its workspace open, with `texts` copied in turn, each once the one
    // before is in its clipboard history.
    bool startWithClips(const QStringList& texts)
    {
        start();
        pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return names(found).contains("Clipboard history"); });
        for (const QString& text : texts) {
            test::runProgram("xclip", {"-selection", "clipboard"}, text.toUtf8());
            if (!test::waitUntil([&] { return listItems(read(QStringLiteral("Clipboard history"))).contains(text); }, waitMs)) {
                ADD_FAILURE() << text.toStdString() << " never reached the history";
                return false;
            }
        }
        return true;
    }

    // Presses Tab until the reader hears the keyboard reach the control "role<TAB>name"; whether it
    // did. The news of a list's current item may come with a list's.
    bool tabOntoTheControl(const std::string& control)
    {
        for (int press = 0; press < 30; ++press) {
            const std::string heard = focusedAfter([] { test::xdotool({"key", "Tab"}); }, 1);
            if (heard == control || heard.starts_with(control + " | ")) {
                return true;
            }
        }
        return false;
    }

    // The program started with `texts` copied in turn, each once the clip strip lists the one
    // before, and the strip closed: the workspace has not shown the clipboard history yet.
    bool startWithClipsInTheStrip(const QStringList& texts)
    {
        start();
        for (const QString& text : texts) {
            // A copy made before the program watched the clipboard is copied again; the strip
            // reads the history as it opens, and is opened again until it lists the clip.
            QList<Accessible> strip;
            test::waitUntil([&] {
                test::runProgram("xclip", {"-selection", "clipboard"}, text.toUtf8());
                test::xdotool({"key", "super+shift+v"});
                return test::waitUntil([&] { return listItems(strip = read()).contains(text); }, 3000);
            },
                waitMs);
            if (!listItems(strip).contains(text) || !test::xdotool({"key", "Escape"})) {
                ADD_FAILURE() << text.toStdString() << " never reached the clip strip";
                return false;
            }
        }
        return true;
    }

    static QStringList names(const QList<Accessible>& found)
    {
        QStringList names;
        for (const Accessible& accessible : found) {
            names << accessible.name;
        }
        return names;
    }

    static void addNote(ObjectContext& context, const QString& title, int minute, bool pinned = false)
    {
        auto note = StickyNote::insert(context);
        note->setId(QUuid::createUuid());
        note->setTitle(title);
        note->setPlainText(title);
        note->setCreatedAt(QDateTime(QDate(2026, 3, 1), QTime(9, minute)));
        note->setUpdatedAt(QDateTime(QDate(2026, 3, 1), QTime(9, minute)));
        note->setVersion(1);
        note->setIsPinned(pinned);
    }

    QProcessEnvironment m_environment;
    qint64 m_busPid = 0;
    QProcess m_program;
};

} // namespace

TEST_F(ScreenReaderX11Test, TheWorkspaceAndTheClipStripNameEveryButtonAndListTheirNotesAndClipsByTitle)
{
    {
        PersistenceController store;
        addNote(store.viewContext(), QStringLiteral("Groceries"), 1, true);
        addNote(store.viewContext(), QStringLiteral("Trip plans"), 2);
        addNote(store.viewContext(), QStringLiteral("Reading list"), 3);
        ASSERT_FALSE(store.viewContext().save().has_value());
    }
    start();
    const QList<Accessible> workspace = pressUntilRead("super+shift+k", [](const QList<Accessible>& found) {
        return listItems(found).contains("Groceries");
    });
    EXPECT_EQ(listItems(workspace), QStringList({"Reading list", "Trip plans", "Groceries"}));
    const QList<Accessible> buttons = showingButtons(workspace);
    // Groceries is pinned: its chip above the notes is a button of its title.
    for (const char* name : {"New note", "Sort by Date modified", "Grid", "List", "Select", "Import", "Settings",
             "New Folder", "All notes", "Clipboard history", "Trash", "Groceries"}) {
        EXPECT_TRUE(names(buttons).contains(name)) << name << " is not among " << names(buttons).join(", ").toStdString();
    }
    for (const Accessible& button : buttons) {
        EXPECT_FALSE(button.name.trimmed().isEmpty()) << "a button without a name at depth " << button.depth;
    }
    // The first note is the current one, the one the keyboard starts on.
    for (const Accessible& item : workspace) {
        if (item.role == "list item") {
            EXPECT_EQ(item.states.contains("selected"), item.name == "Reading list") << item.name.toStdString();
        }
    }

    // The clipboard history, opened through the reader as a screen reader's user does; each clip
    // copied once the one before is listed.
    QList<Accessible> history;
    for (const QString& text : {QStringLiteral("first copied"), QStringLiteral("second copied")}) {
        test::runProgram("xclip", {"-selection", "clipboard"}, text.toUtf8());
        ASSERT_TRUE(test::waitUntil([&] { return listItems(history = read(QStringLiteral("Clipboard history"))).contains(text); },
            waitMs))
            << text.toStdString() << " is not among " << listItems(history).join(", ").toStdString();
    }
    EXPECT_EQ(listItems(history), QStringList({"second copied", "first copied"}));
    for (const Accessible& button : showingButtons(history)) {
        EXPECT_FALSE(button.name.trimmed().isEmpty()) << "a button without a name at depth " << button.depth;
    }

    // The clip strip, met as the focus moves into it, the clip Return pastes selected.
    // A press heard before the program learnt of the reader is pressed again (closing the strip),
    // until the news of the strip's own focus is heard.
    QList<Accessible> strip;
    for (int press = 0; press < 4 && !names(showingButtons(strip)).contains("Open Norvelle →"); ++press) {
        strip = readFocusedWindowAfter([] { test::xdotool({"key", "super+shift+v"}); });
    }
    EXPECT_EQ(listItems(strip), QStringList({"second copied", "first copied"}));
    for (const Accessible& item : strip) {
        if (item.role == "list item") {
            EXPECT_EQ(item.states.contains("selected"), item.name == "second copied") << item.name.toStdString();
        }
    }
    for (const Accessible& button : showingButtons(strip)) {
        EXPECT_FALSE(button.name.trimmed().isEmpty()) << "a button without a name at depth " << button.depth;
    }
}

TEST_F(ScreenReaderX11Test, DownAndUpInTheClipStripSayTheClipTheyMoveToAndTabReadsTheClipsAsAList)
{
    ASSERT_TRUE(startWithClips({"first copied", "second copied", "third copied"}));
    QList<Accessible> strip;
    for (int press = 0; press < 4 && !names(showingButtons(strip)).contains("Open Norvelle →"); ++press) {
        strip = readFocusedWindowAfter([] { test::xdotool({"key", "super+shift+v"}); });
    }
    ASSERT_EQ(listItems(strip), QStringList({"third copied", "second copied", "first copied"}));

    // The keyboard stays in the search field as the selection moves.
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Down", "Down", "Up"}); }, 3),
        "list item\tsecond copied | list item\tfirst copied | list item\tsecond copied");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Tab"}); }, 2), "list\tClips | list item\tsecond copied");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Down"}); }, 1), "list item\tfirst copied");
}

TEST_F(ScreenReaderX11Test, HomeAndEndWalkTheClipCardsAndADeletedClipIsAnnouncedWithTheNextOneFocused)
{
    ASSERT_TRUE(startWithClips({"first copied", "second copied", "third copied"}));
    ASSERT_TRUE(tabOntoTheControl("list\tClips"));
    // The first clip copied has stayed current as the others came in above it.
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Home"}); }, 1), "list item\tthird copied");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "End"}); }, 1), "list item\tfirst copied");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Home"}); }, 1), "list item\tthird copied");

    EXPECT_EQ(alertAfter([] { test::xdotool({"key", "Delete"}); }), "Clip deleted");
    QList<Accessible> history;
    ASSERT_TRUE(test::waitUntil([&] { return listItems(history = read()) == QStringList({"second copied", "first copied"}); }, waitMs))
        << listItems(history).join(", ").toStdString();
    EXPECT_TRUE(statesOf(history, "list item", "second copied").contains("focused"))
        << statesOf(history, "list item", "second copied").join(",").toStdString();
}

// The clip cards' menu, opened by a key, starts on its first entry as a note's does.
TEST_F(ScreenReaderX11Test, TheMenuKeysOpenAClipCardsMenuOnItsFirstEntryAndTheReaderHearsEachEntry)
{
    ASSERT_TRUE(startWithClips({"first copied"}));
    ASSERT_TRUE(tabOntoTheControl("list\tClips"));
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Menu", "Down"}); }, 2),
        "menu item\tNew sticky from this clip | menu item\tCopy this clip");
    // The news of the list, then of its clip.
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Escape"}); }, 2), "list\tClips | list item\tfirst copied");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "shift+F10"}); }, 1), "menu item\tNew sticky from this clip");
}

// The clipboard history chosen with Space on the sidebar shows its clips while the keyboard stays
// on the sidebar: the reader hears of no clip until Tab takes the keyboard to them, and then of
// the list and of the clip the keyboard is on.
TEST_F(ScreenReaderX11Test, SpaceOnTheClipboardHistoryKeepsTheReaderOnTheSidebarAndTabOntoTheClipsReadsTheCurrentOne)
{
    ASSERT_TRUE(startWithClipsInTheStrip({"first copied", "second copied"}));
    pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return names(found).contains("Clipboard history"); });
    ASSERT_EQ(focusedAfter([] { test::xdotool({"key", "Down", "Down", "Down"}); }, 3),
        "radio button\tPinned | radio button\tRecent | radio button\tClipboard history");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "space", "Down"}); }, 1), "radio button\tArchive");
    ASSERT_EQ(focusedAfter([] { test::xdotool({"key", "Up"}); }, 1), "radio button\tClipboard history");

    ASSERT_TRUE(tabOntoTheControl("list\tClips"));
    const QString back = QString::fromStdString(focusedAfter([] { test::xdotool({"key", "shift+Tab", "Tab"}); }, 3));
    EXPECT_TRUE(back.endsWith("list\tClips | list item\tsecond copied")) << back.toStdString();
}

// The history's Keep button, pressed from the keyboard, opens its menu on its first entry.
TEST_F(ScreenReaderX11Test, SpaceOnTheKeepButtonOpensItsMenuOnItsFirstEntry)
{
    ASSERT_TRUE(startWithClips({"first copied"}));
    ASSERT_TRUE(tabOntoTheControl("push button\tKeep: 7 days"));
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "space", "Down"}); }, 2),
        "menu item\tUntil you quit Norvelle | menu item\t24 hours");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Escape", "space"}); }, 2),
        "push button\tKeep: 7 days | menu item\tUntil you quit Norvelle");
}

TEST_F(ScreenReaderX11Test, TheArrowsHomeAndEndOnTheNotesTellTheReaderEachNoteAndItsPlace)
{
    openNotesAsRows();
    const QStringList heard = focusNewsAfter([] { test::xdotool({"key", "Down", "Down", "Up", "End", "Home"}); }, 5);
    EXPECT_EQ(heard,
        QStringList({"list item, Trip plans, 2 of 3", "list item, Groceries, 3 of 3", "list item, Trip plans, 2 of 3",
            "list item, Groceries, 3 of 3", "list item, Reading list, 1 of 3"}))
        << heard.join(" / ").toStdString();

    // Tab back onto the notes reads the note the keyboard is on.
    const QStringList back = focusNewsAfter([] { test::xdotool({"key", "shift+Tab", "Tab"}); }, 3);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back.last(), "list item, Reading list, 1 of 3") << back.join(" / ").toStdString();

    // Return opens the note the keyboard is on.
    ASSERT_TRUE(test::xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(test::waitUntil(
        [] { return !test::xdotoolOutput({"search", "--onlyvisible", "--name", "^Trip plans$"}).isEmpty(); }, waitMs));
}

TEST_F(ScreenReaderX11Test, TheMenuKeyOnANoteOpensItsMenu)
{
    openNotesAsRows();
    ASSERT_TRUE(test::xdotool({"key", "Down", "Menu"}));
    const auto menuItems = [](const QList<Accessible>& found) { return namesIn(found, "menu item", "showing"); };
    QList<Accessible> found;
    EXPECT_TRUE(test::waitUntil([&] { return menuItems(found = read()).contains("Open sticky"); }, waitMs))
        << menuItems(found).join(", ").toStdString();
    EXPECT_TRUE(menuItems(found).contains("Move to Trash"));
}

// A menu a key opens starts on its first entry, so the reader hears the keyboard go into the menu
// at once, then each entry Down reaches; Escape gives the keyboard back to the note.
TEST_F(ScreenReaderX11Test, TheMenuKeysOpenANotesMenuOnItsFirstEntryAndTheReaderHearsEachEntry)
{
    openNotesAsRows();
    const QStringList heard = focusNewsAfter([] { test::xdotool({"key", "Menu", "Down"}); }, 2);
    EXPECT_EQ(heard, QStringList({"menu item, Open sticky, 1 of 3", "menu item, Move to Trash, 3 of 3"}))
        << heard.join(" / ").toStdString();
    // The news of the list, then of its note.
    const QStringList back = focusNewsAfter([] { test::xdotool({"key", "Escape"}); }, 2);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back.last(), "list item, Reading list, 1 of 3") << back.join(" / ").toStdString();
    const QStringList shiftF10 = focusNewsAfter([] { test::xdotool({"key", "shift+F10"}); }, 1);
    EXPECT_EQ(shiftF10, QStringList({"menu item, Open sticky, 1 of 3"})) << shiftF10.join(" / ").toStdString();
}

// The toolbar's Sort and New note buttons, pressed from the keyboard, open their menus on their
// first entries; Escape gives the keyboard back to the button. Pressed as by a click, the menu
// starts on no entry.
TEST_F(ScreenReaderX11Test, TheToolbarsMenuButtonsPressedFromTheKeyboardOpenOnTheirFirstEntry)
{
    openNotesAsRows();
    read(QStringLiteral("Sort by Date modified"));
    QList<Accessible> clicked;
    ASSERT_TRUE(test::waitUntil([&] { return namesIn(clicked = read(), "menu item", "showing").contains("Date created"); }, waitMs));
    EXPECT_EQ(namesIn(clicked, "menu item", "focused"), QStringList());
    ASSERT_TRUE(test::xdotool({"key", "Escape"}));
    const QString toSort = QString::fromStdString(focusedAfter([] { test::xdotool({"key", "ctrl+f", "Tab", "Tab", "Tab", "Tab"}); }, 5));
    ASSERT_TRUE(toSort.endsWith("push button\tSort by Date modified")) << toSort.toStdString();
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "space", "Down"}); }, 2),
        "menu item\tDate modified | menu item\tDate created");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Escape", "Tab", "space"}); }, 3),
        "push button\tSort by Date modified | push button\tNew note | menu item\tNew Note");
}

TEST_F(ScreenReaderX11Test, SpaceInBulkModeChecksTheCurrentNoteAndTheReaderSeesIt)
{
    openNotesAsRows();
    read(QStringLiteral("Select"));
    // The reader's press is a click Qt makes a moment later: the keys wait for the bulk bar.
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(read())).contains("Select All"); }, waitMs));
    const auto checkedNotes = [](const QList<Accessible>& found) { return namesIn(found, "list item", "checked"); };
    QList<Accessible> found;
    ASSERT_TRUE(test::xdotool({"key", "Down", "space"}));
    EXPECT_TRUE(test::waitUntil([&] { return checkedNotes(found = read()) == QStringList {"Trip plans"}; }, waitMs))
        << checkedNotes(found).join(", ").toStdString();
    ASSERT_TRUE(test::xdotool({"key", "space"}));
    EXPECT_TRUE(test::waitUntil([&] { return checkedNotes(found = read()).isEmpty(); }, waitMs))
        << checkedNotes(found).join(", ").toStdString();
}

TEST_F(ScreenReaderX11Test, TheStickyHeaderAndPillNameTheirSymbolButtons)
{
    start();
    const QList<Accessible> sticky = pressUntilRead("super+shift+n", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Paper color");
    });
    const QStringList buttons = names(showingButtons(sticky));
    for (const char* name : {"Close", "Minimize", "Share", "More", "Text style", "Checklist", "Table",
             "Transparency", "Paper color"}) {
        EXPECT_TRUE(buttons.contains(name)) << name << " is not among " << buttons.join(", ").toStdString();
    }
    for (const Accessible& button : showingButtons(sticky)) {
        EXPECT_FALSE(button.name.trimmed().isEmpty()) << "a button without a name at depth " << button.depth;
    }
    EXPECT_EQ(rolesNamed(sticky, "Pin"), QStringList({"check box"}));
}

// The note's Share and More buttons, pressed from the keyboard, open their menus on their first
// entries, and so does the share sheet an entry chosen with Return opens.
TEST_F(ScreenReaderX11Test, TheStickysMenuButtonsPressedFromTheKeyboardOpenOnTheirFirstEntry)
{
    start();
    pressUntilRead("super+shift+n", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("Paper color"); });
    ASSERT_EQ(focusedAfter([] { test::xdotool({"key", "F6", "Tab", "Tab"}); }, 3),
        "push button\tClose | push button\tMinimize | push button\tShare");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "space"}); }, 1), "menu item\tShare Note Text");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Return"}); }, 1), "menu item\tCopy");
    EXPECT_EQ(focusedAfter([] { test::xdotool({"key", "Escape", "Tab", "Tab", "space"}); }, 3),
        "check box\tPin | push button\tMore | menu item\tDuplicate Note");
}

// The menu key in a note's text opens the text's menu on its first entry, so that it is read as
// it opens.
TEST_F(ScreenReaderX11Test, TheMenuKeyInANotesTextOpensItsMenuOnItsFirstEntry)
{
    start();
    pressUntilRead("super+shift+n", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("Paper color"); });
    ASSERT_TRUE(test::xdotool({"type", "--delay", "40", "menu words"}));
    const std::string opened = focusedAfter([] { test::xdotool({"key", "ctrl+a", "Menu"}); }, 1);
    EXPECT_EQ(opened.rfind("menu item\t", 0), 0u) << opened;
}

TEST_F(ScreenReaderX11Test, TheFormatPopoverTheTransparencyAndThePaperNameEveryControlAsAPersonWould)
{
    start();
    const QList<Accessible> sticky = pressUntilRead("super+shift+n", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Text style");
    });
    EXPECT_TRUE(rolesNamed(sticky, "Note text").contains("text")) << names(sticky).join(", ").toStdString();

    const QList<Accessible> popover = readPopoverOpenedBy(QStringLiteral("Text style"), QStringLiteral("Bold"));
    const QStringList popoverNames = names(popover);
    for (const char* name : {"Bold", "Italic", "Underline", "Strikethrough", "Highlight", "Highlight color: yellow",
             "Smaller font size", "Larger font size"}) {
        EXPECT_TRUE(popoverNames.contains(name)) << name << " is not among " << popoverNames.join(", ").toStdString();
    }
    EXPECT_TRUE(rolesNamed(popover, "Font size").contains("text")) << rolesNamed(popover, "Font size").join(", ").toStdString();
    for (const Accessible& accessible : popover) {
        EXPECT_FALSE(accessible.name.contains('#')) << accessible.name.toStdString();
    }
    for (const Accessible& button : showingButtons(popover)) {
        EXPECT_FALSE(button.name.trimmed().isEmpty()) << "a button without a name at depth " << button.depth;
    }

    test::xdotool({"key", "Escape"});
    const QList<Accessible> transparency = readPopoverOpenedBy(QStringLiteral("Transparency"), QStringLiteral("Transparency, 100%"));
    EXPECT_TRUE(rolesNamed(transparency, "Transparency, 100%").contains("slider")) << names(transparency).join(", ").toStdString();
    // Its value is the percent the eye sees, as Left and Right change it.
    const auto valueOf = [](const QList<Accessible>& found, const QString& role) {
        for (const Accessible& accessible : found) {
            if (accessible.role == role) {
                return accessible.value;
            }
        }
        return QStringLiteral("missing");
    };
    EXPECT_EQ(valueOf(transparency, "slider").toStdString(), "100");
    test::xdotool({"key", "Left"});
    QList<Accessible> lowered;
    EXPECT_TRUE(test::waitUntil([&] { return valueOf(lowered = read(), "slider") == "99"; }, waitMs)) << valueOf(lowered, "slider").toStdString();

    test::xdotool({"key", "Escape"});
    const QList<Accessible> paper = readPopoverOpenedBy(QStringLiteral("Paper color"), QStringLiteral("Paper: cream"));
    EXPECT_TRUE(names(paper).contains("Paper: cream")) << names(paper).join(", ").toStdString();
    for (const Accessible& accessible : paper) {
        EXPECT_FALSE(accessible.name.contains('#')) << accessible.name.toStdString();
        // The hex code the pointer's tooltip shows is not what a screen reader adds to the name.
        EXPECT_FALSE(accessible.description.contains('#')) << accessible.name.toStdString() << ": " << accessible.description.toStdString();
    }
}

TEST_F(ScreenReaderX11Test, TheNewFolderNameFieldIsNamedNotOnlyHinted)
{
    start();
    pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("New Folder"); });
    QList<Accessible> sheet;
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(sheet = read(QStringLiteral("New Folder")))).contains("Cancel"); }, waitMs))
        << names(sheet).join(", ").toStdString();
    EXPECT_TRUE(rolesNamed(sheet, "Folder name").contains("text")) << names(sheet).join(", ").toStdString();
}

TEST_F(ScreenReaderX11Test, PinTheFormatTogglesTheCurrentStyleAndTheCurrentPaperExposeWhetherTheyAreOn)
{
    start();
    QList<Accessible> sticky = pressUntilRead("super+shift+n", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Text style");
    });
    EXPECT_FALSE(statesOf(sticky, "check box", "Pin").contains("checked")) << statesOf(sticky, "check box", "Pin").join(",").toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return statesOf(sticky = read(QStringLiteral("Pin")), "check box", "Pin").contains("checked"); }, waitMs))
        << statesOf(sticky, "check box", "Pin").join(",").toStdString();

    // Tab takes the keyboard to Bold; Space turns it on, the next Tab reads the popover again.
    const QList<Accessible> popover = readPopoverOpenedBy(QStringLiteral("Text style"), QStringLiteral("Bold"));
    EXPECT_TRUE(statesOf(popover, "check box", "Bold").contains("focused")) << statesOf(popover, "check box", "Bold").join(",").toStdString();
    EXPECT_FALSE(statesOf(popover, "check box", "Bold").contains("checked"));
    for (const char* style : {"Title", "Heading", "Body"}) {
        EXPECT_EQ(statesOf(popover, "check box", style).contains("checked"), QLatin1String(style) == "Body") << style;
    }
    const QList<Accessible> bold = readFocusedWindowAfter([] { test::xdotool({"key", "space", "Tab"}); });
    EXPECT_TRUE(statesOf(bold, "check box", "Bold").contains("checked")) << statesOf(bold, "check box", "Bold").join(",").toStdString();
    EXPECT_FALSE(statesOf(bold, "check box", "Italic").contains("checked"));

    test::xdotool({"key", "Escape"});
    const QList<Accessible> paper = readPopoverOpenedBy(QStringLiteral("Paper color"), QStringLiteral("Paper: cream"));
    EXPECT_TRUE(statesOf(paper, "check box", "Paper: white").contains("checked")) << statesOf(paper, "check box", "Paper: white").join(",").toStdString();
    EXPECT_FALSE(statesOf(paper, "check box", "Paper: cream").contains("checked"));
}

TEST_F(ScreenReaderX11Test, AChecklistLineIsReadWithItsTextAndWhetherItIsTickedAndATickIsAnnounced)
{
    start();
    pressUntilRead("super+shift+n", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("Checklist"); });
    read(QStringLiteral("Checklist"));
    test::xdotool({"type", "task one"});
    QStringList texts;
    ASSERT_TRUE(test::waitUntil([&] { return (texts = readTexts()).contains("not checked task one"); }, waitMs))
        << texts.join(" | ").toStdString();

    // Ctrl+Return ticks the line the caret is on; the reader hears the box change.
    const QStringList heard = readInsertionsAfter([] { test::xdotool({"key", "ctrl+Return"}); }, QStringLiteral("checked"));
    EXPECT_TRUE(heard.contains("checked")) << heard.join(" | ").toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return (texts = readTexts()).contains("checked task one"); }, waitMs))
        << texts.join(" | ").toStdString();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << text.toStdString();
    }

    // Typing on goes on after the words, where the eye sees the caret.
    test::xdotool({"type", "!"});
    ASSERT_TRUE(test::waitUntil([&] { return (texts = readTexts()).contains("checked task one!"); }, waitMs))
        << texts.join(" | ").toStdString();
}

TEST_F(ScreenReaderX11Test, TheClipStripAndTheNotesPopoversAreAmongTheApplicationsWindows)
{
    start();
    test::runProgram("xclip", {"-selection", "clipboard"}, QByteArray("copied once"));
    // Read from the application down, as a tree tool does: no focus news needed.
    const QList<Accessible> strip = pressUntilRead("super+shift+v", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Open Norvelle →");
    });
    EXPECT_TRUE(names(showingButtons(strip)).contains("Open Norvelle →"))
        << "the strip is not under the application: " << names(strip).join(", ").toStdString();
    test::xdotool({"key", "Escape"});

    pressUntilRead("super+shift+n", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Paper color");
    });
    // Each popover, opened through the reader, shows as a window of the application.
    const std::vector<std::pair<QString, std::function<bool(const Accessible&)>>> popovers {
        {"Text style", [](const Accessible& each) { return each.role == "check box" && each.name == "Title"; }},
        {"Transparency", [](const Accessible& each) { return each.role == "slider"; }},
        {"Paper color", [](const Accessible& each) { return each.role == "push button" && each.name == "Custom color…"; }},
    };
    for (const auto& [button, inside] : popovers) {
        QList<Accessible> found = read(button);
        const auto shows = [&, &inside = inside] {
            found = read();
            return std::any_of(found.begin(), found.end(), [&](const Accessible& each) {
                return each.states.contains("showing") && inside(each);
            });
        };
        EXPECT_TRUE(test::waitUntil(shows, waitMs)) << button.toStdString() << "'s popover is not under the application";
        test::xdotool({"key", "Escape"});
    }
}

TEST_F(ScreenReaderX11Test, ASearchThatFindsNoNoteIsAnnounced)
{
    {
        PersistenceController store;
        addNote(store.viewContext(), QStringLiteral("Groceries"), 1);
        ASSERT_FALSE(store.viewContext().save().has_value());
    }
    start();
    pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return listItems(found).contains("Groceries"); });
    const QString heard = alertAfter([] {
        test::xdotool({"key", "ctrl+f"});
        test::xdotool({"type", "--delay", "60", "zqxj"});
    });
    EXPECT_EQ(heard, "No matching notes");
}

TEST_F(ScreenReaderX11Test, ThePageContinueLeadsToHasItsTitleRead)
{
    start(false);
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(read())).contains("Continue"); }, waitMs));
    for (const char* title : {"Never lose a copy again", "Sticky notes that stay put", "In sync, everywhere"}) {
        EXPECT_EQ(alertAfter([&] { read(QStringLiteral("Continue")); }), QString::fromUtf8(title));
    }
}

TEST_F(ScreenReaderX11Test, TheWelcomesSignInPageHasItsTitleRead)
{
    ASSERT_NO_FATAL_FAILURE(startAtTheWelcomesLastPage());
    EXPECT_EQ(alertAfter([&] { read(QStringLiteral("Sign in to sync across your computers")); }), "Sync across your computers");
}

// The pages of the welcome and the panes of Settings sit in plain containers a screen reader
// passes over: a move into a page is not news of a "layered pane".
TEST_F(ScreenReaderX11Test, TheWelcomesPagesTheWorkspaceAndSettingsPanesAreNoLayeredPanes)
{
    start(false);
    QList<Accessible> found;
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(found = read())).contains("Continue"); }, waitMs));
    EXPECT_GT(windowNamed(found, "Norvelle").size(), 1);
    EXPECT_FALSE(rolesOf(windowNamed(found, "Norvelle")).contains("layered pane"));
    for (int page = 0; page < 4; ++page) {
        read(QStringLiteral("Continue"));
    }
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(found = read())).contains("Get started"); }, waitMs));
    EXPECT_FALSE(rolesOf(windowNamed(found, "Norvelle")).contains("layered pane"));
    // Done with the welcome, Settings from the workspace.
    read(QStringLiteral("Skip"));
    pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("Settings"); });
    EXPECT_FALSE(rolesOf(windowNamed(read(), "Norvelle")).contains("layered pane"));
    read(QStringLiteral("Settings"));
    ASSERT_TRUE(test::waitUntil([&] { return !windowNamed(found = read(), "Settings").isEmpty(); }, waitMs));
    EXPECT_FALSE(rolesOf(windowNamed(found, "Settings")).contains("layered pane"));
}

TEST_F(ScreenReaderX11Test, ANoticeBesideTheNoteIsAnnouncedThoughTheKeyboardStaysInTheNote)
{
    start();
    pressUntilRead("super+shift+n", [](const QList<Accessible>& found) {
        return names(showingButtons(found)).contains("Paper color");
    });
    const QByteArray picture = test::runProgram("convert", {"-size", "40x30", "xc:teal", "png:-"});
    test::runProgram("xclip", {"-selection", "clipboard", "-t", "image/png", "-i"}, picture);
    // The notice of a picture pasted alone, as that of notes that cannot be saved, stands beside
    // the note without taking the keyboard from it.
    EXPECT_EQ(alertAfter([] { test::xdotool({"key", "ctrl+v"}); }), "A note can't hold images.");
}

TEST_F(ScreenReaderX11Test, ASignInThatCannotReachTheServerIsAnnounced)
{
    // Nothing listens there.
    UserDefaults::standard().set("norvelle.api.baseURL", QStringLiteral("http://127.0.0.1:9"));
    ASSERT_NO_FATAL_FAILURE(startAtTheWelcomesSignIn());
    // The keyboard is in the email field.
    const QString heard = alertAfter([] {
        test::xdotool({"type", "--delay", "40", "ada@example.com"});
        test::xdotool({"key", "Tab"});
        test::xdotool({"type", "--delay", "40", "correct horse"});
        test::xdotool({"key", "Return"});
    });
    EXPECT_TRUE(heard.startsWith(QStringLiteral("Couldn’t reach the server"))) << heard.toStdString();
}

// Tab from the e-mail field to the password: the news that the password field took the focus comes
// before that of its caret, else a screen reader takes it for the field it was on and is silent.
TEST_F(ScreenReaderX11Test, TabIntoAFieldIsNewsOfItsFocusBeforeItsCaret)
{
    ASSERT_NO_FATAL_FAILURE(startAtTheWelcomesSignIn());
    // The keyboard is in the email field.
    const QString news = QString::fromUtf8(followAfter({QStringLiteral("--follow-focus-news")}, [] {
        test::xdotool({"type", "--delay", "40", "ada@example.com"});
        test::xdotool({"key", "Tab"});
    })).trimmed();
    EXPECT_EQ(news.toStdString(), "focused");
}

// What is typed into the password field reaches a screen reader only as the eye sees it: one dot a
// character, never the character itself.
TEST_F(ScreenReaderX11Test, APasswordTypedIsHeardAsItsDotsNeverItsCharacters)
{
    ASSERT_NO_FATAL_FAILURE(startAtTheWelcomesSignIn());
    // The keyboard is in the email field.
    test::xdotool({"key", "Tab"});
    const QStringList heard = readTextChangesAfter([] {
        test::xdotool({"type", "--delay", "40", "core"});
        test::xdotool({"key", "BackSpace"});
    },
        5);
    ASSERT_EQ(heard.size(), 5) << heard.join(" | ").toStdString();
    EXPECT_EQ(heard.filter(QStringLiteral("insert\t")).size(), 4) << heard.join(" | ").toStdString();
    EXPECT_EQ(heard.last().section('\t', 0, 0), "delete") << heard.join(" | ").toStdString();
    for (const QString& change : heard) {
        EXPECT_EQ(change.section('\t', 1).size(), 1) << change.toStdString();
        EXPECT_FALSE(change.section('\t', 1).contains(QRegularExpression(QStringLiteral("[core]")))) << change.toStdString();
    }
    for (const QString& text : readTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral("cor"))) << text.toStdString();
    }
}

// Each one-stop group is a set of radio buttons, the one shown checked; a choice made by the keys
// or through the reader moves the check.
TEST_F(ScreenReaderX11Test, TheOneStopGroupsAreRadioButtonsCheckedOnTheChoiceShown)
{
    const auto showing = [](const QList<Accessible>& found, const QString& name) {
        for (const Accessible& accessible : found) {
            if (accessible.name == name && accessible.states.contains("showing")) {
                return accessible;
            }
        }
        return Accessible {.depth = 0, .role = {}, .name = name, .states = {}};
    };
    const auto showsLabel = [](const QList<Accessible>& found, const QString& text) {
        return std::any_of(found.begin(), found.end(), [&](const Accessible& accessible) {
            return accessible.role == "label" && accessible.name == text && accessible.states.contains("showing");
        });
    };
    // The role and checked state of each choice named: "name: role, checked|unchecked; …".
    const auto choices = [&](const QList<Accessible>& found, const QStringList& named) {
        QStringList heard;
        for (const QString& name : named) {
            const Accessible choice = showing(found, name);
            heard << name + ": " + choice.role + (choice.states.contains("checked") ? ", checked" : ", unchecked");
        }
        return heard.join("; ").toStdString();
    };
    start();
    const QStringList sections {"All notes", "Pinned", "Recent", "Clipboard history", "Archive", "Trash"};
    QList<Accessible> workspace = pressUntilRead("super+shift+k", [&](const QList<Accessible>& found) {
        return showing(found, "Grid").states.contains("showing");
    });
    EXPECT_EQ(choices(workspace, sections),
        "All notes: radio button, checked; Pinned: radio button, unchecked; Recent: radio button, unchecked; Clipboard history: radio button, unchecked; Archive: radio button, unchecked; Trash: radio button, unchecked");
    EXPECT_EQ(choices(workspace, {"Grid", "List"}), "Grid: radio button, checked; List: radio button, unchecked");

    // From the search field Tab reaches the switch on Grid; Right and Space choose List.
    for (const char* key : {"ctrl+f", "Tab", "Right", "space"}) {
        test::xdotool({"key", key});
    }
    ASSERT_TRUE(test::waitUntil([&] { return showing(workspace = read(), "List").states.contains("checked"); }, waitMs))
        << choices(workspace, {"Grid", "List"});
    EXPECT_EQ(choices(workspace, {"Grid", "List"}), "Grid: radio button, unchecked; List: radio button, checked");
    // The reader toggles a radio button rather than pressing it: the choice follows the check.
    read(QStringLiteral("Archive"));
    ASSERT_TRUE(test::waitUntil([&] { return showing(workspace = read(), "Archive").states.contains("checked"); }, waitMs));
    EXPECT_FALSE(showing(workspace, "All notes").states.contains("checked"));
    EXPECT_TRUE(showsLabel(workspace, "Archive")) << "the notes column does not show the archive";

    // Settings: one radio button a pane, the shown one checked; the Account pane's sign-in form
    // has the two modes.
    const QStringList panes {"General", "Account", "Sync", "Shortcuts", "Clipboard", "Editor", "Privacy"};
    QList<Accessible> settings = read(QStringLiteral("Settings"));
    ASSERT_TRUE(test::waitUntil([&] { return showing(settings = read(), "Privacy").states.contains("showing"); }, waitMs));
    EXPECT_EQ(choices(settings, panes),
        "General: radio button, checked; Account: radio button, unchecked; Sync: radio button, unchecked; Shortcuts: radio button, unchecked; Clipboard: radio button, unchecked; Editor: radio button, unchecked; Privacy: radio button, unchecked");
    read(QStringLiteral("Account"));
    ASSERT_TRUE(test::waitUntil([&] { return showing(settings = read(), "Create account").states.contains("showing"); }, waitMs)) << [&] { QStringList l; for (auto& a : settings) l << a.role + ":" + a.name + ":" + a.states.join(","); return l.join("\n").toStdString(); }();
    EXPECT_TRUE(showing(settings, "Account").states.contains("checked"));
    EXPECT_FALSE(showing(settings, "General").states.contains("checked"));
    EXPECT_EQ(choices(settings, {"Create account", "Sign in"}),
        "Create account: radio button, checked; Sign in: radio button, unchecked");
    read(QStringLiteral("Sign in"));
    ASSERT_TRUE(test::waitUntil([&] { return showing(settings = read(), "Sign in").states.contains("checked"); }, waitMs));
    EXPECT_FALSE(showing(settings, "Create account").states.contains("checked"));
    EXPECT_TRUE(showsLabel(settings, "By signing in you agree to our Terms and Privacy Policy."));
}

// Tab walks the links under the sign-up form one by one: the reader finds the link the keyboard is
// on, by its words and as a link, and hears each move.
TEST_F(ScreenReaderX11Test, EachLinkUnderTheSignUpFormIsReadAsTheKeyboardReachesIt)
{
    // The innermost object that holds the focus.
    const auto focused = [](const QList<Accessible>& found) {
        QString innermost = QStringLiteral("nothing");
        for (const Accessible& accessible : found) {
            if (accessible.states.contains("focused")) {
                innermost = accessible.role + ": " + accessible.name;
            }
        }
        return innermost;
    };
    start();
    pressUntilRead("super+shift+k", [](const QList<Accessible>& found) { return names(showingButtons(found)).contains("Settings"); });
    read(QStringLiteral("Settings"));
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(read())).contains("Account"); }, waitMs));
    read(QStringLiteral("Account"));
    ASSERT_TRUE(test::waitUntil([&] { return names(showingButtons(read())).contains("Create account"); }, waitMs));
    QString reached;
    for (int press = 0; press < 12 && !reached.contains("Terms"); ++press) {
        test::xdotool({"key", "Tab"});
        test::waitUntil([&] { return focused(read()) != reached; }, 2000);
        reached = focused(read());
    }
    EXPECT_EQ(reached.toStdString(), "link: Terms");
    const QByteArray heard = followAfter({QStringLiteral("--follow-focus-news")}, [] { test::xdotool({"key", "Tab"}); });
    EXPECT_EQ(heard.trimmed().toStdString(), "focused");
    EXPECT_EQ(focused(read()).toStdString(), "link: Privacy Policy");
}
