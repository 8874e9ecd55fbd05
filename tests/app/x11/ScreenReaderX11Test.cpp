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
#include <gtest/gtest.h>

#include <csignal>

using namespace norvelle;

namespace {

constexpr int waitMs = 30000;

// One object as the reader saw it.
struct Accessible {
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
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

    void start()
    {
        UserDefaults::standard().set("norvelle.hasCompletedOnboarding", true);
        UserDefaults::standard().synchronize();
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QCoreApplication::applicationDirPath() + "/../norvelle", {});
        ASSERT_TRUE(m_program.waitForStarted(waitMs));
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
        QProcess reader;
        startReader(reader, {QStringLiteral("Norvelle"), QStringLiteral("--follow-focus")});
        if (!test::waitUntil([&] { return reader.canReadLine(); }, waitMs) || reader.readLine() != "listening\n") {
            return {};
        }
        act();
        reader.waitForFinished(waitMs);
        return parsed(reader.readAllStandardOutput());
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
        QProcess reader;
        startReader(reader, {QStringLiteral("Norvelle"), QStringLiteral("--follow-insertions"), last});
        if (!test::waitUntil([&] { return reader.canReadLine(); }, waitMs) || reader.readLine() != "listening\n") {
            return {};
        }
        act();
        reader.waitForFinished(waitMs);
        return QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    void startReader(QProcess& reader, const QStringList& arguments)
    {
        reader.setProcessEnvironment(m_environment);
        // Debian's own Python, which has the bus's bindings, whatever else is on the path.
        reader.start(QStringLiteral(NORVELLE_ACCESSIBLE_TREE), arguments);
    }

    static QList<Accessible> parsed(const QByteArray& output)
    {
        QList<Accessible> found;
        for (const QString& line : QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 4) {
                found.append({fields[0].toInt(), fields[1], fields[2], fields[3].split(',', Qt::SkipEmptyParts)});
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

    // The names of the list items showing, in order.
    static QStringList listItems(const QList<Accessible>& found)
    {
        QStringList names;
        for (const Accessible& accessible : found) {
            if (accessible.role == "list item" && accessible.states.contains("showing")) {
                names << accessible.name;
            }
        }
        return names;
    }

    static QList<Accessible> showingButtons(const QList<Accessible>& found)
    {
        QList<Accessible> buttons;
        for (const Accessible& accessible : found) {
            if (accessible.role == "push button" && accessible.states.contains("showing")) {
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
            EXPECT_EQ(item.states.contains("active"), item.name == "Reading list") << item.name.toStdString();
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

    test::xdotool({"key", "Escape"});
    const QList<Accessible> paper = readPopoverOpenedBy(QStringLiteral("Paper color"), QStringLiteral("Paper: cream"));
    EXPECT_TRUE(names(paper).contains("Paper: cream")) << names(paper).join(", ").toStdString();
    for (const Accessible& accessible : paper) {
        EXPECT_FALSE(accessible.name.contains('#')) << accessible.name.toStdString();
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
