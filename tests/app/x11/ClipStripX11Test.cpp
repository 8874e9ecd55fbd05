// The clip strip as a user meets it: opened from a real tray icon, searched and walked with keys
// pressed by xdotool, clips copied by another program and pasted clips read back with xclip.
#include "app/AppDelegate.h"
#include "app/x11/TrayAppFixture.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipboardStripView.h"
#include "platform/Popover.h"
#include "platform/StatusItem.h"
#include "platform/StoredSettings.h"
#include "platform/UserDefaults.h"
#include "support/KeyboardLayout.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

class ClipStripTest : public test::TrayAppFixture {
protected:
    // Another program copies `text`; returns once the history holds it.
    bool copyElsewhere(const QString& text)
    {
        test::runProgram("xclip", {"-selection", "clipboard"}, text.toUtf8());
        return test::waitUntil([&] {
            const QList<ClipEntry>& items = app->clipboardMonitor().items();
            return !items.isEmpty() && items.first().text == text;
        },
            waitMs);
    }

    ClipboardStripView* openFromTray()
    {
        test::xdotool({"mousemove", QString::number(app->clipStatusItem()->geometry().center().x()),
            QString::number(app->clipStatusItem()->geometry().center().y())});
        test::xdotool({"click", "1"});
        if (!test::waitUntil([&] { return app->clipboardPopover() && app->clipboardPopover()->isVisible(); }, waitMs))
            return nullptr;
        auto* strip = qobject_cast<ClipboardStripView*>(app->clipboardPopover()->contentWidget());
        if (!strip || !test::waitUntil([&] { return strip->searchField()->hasFocus(); }, waitMs))
            return nullptr;
        return strip;
    }

    static bool press(const QString& key, const std::function<bool()>& then)
    {
        return test::xdotool({"key", key}) && test::waitUntil(then, waitMs);
    }

    // The text of the row drawn highlighted; empty when no row is.
    static QString highlighted(const ClipboardStripView& strip)
    {
        const int index = strip.selectedIndex();
        return index >= 0 && index < strip.filteredItems().size() ? strip.filteredItems().at(index).text : QString();
    }

    // Presses Return and reads back what the paste put on the clipboard.
    QString pasteWithReturn()
    {
        if (!press("Return", [&] { return !app->clipboardPopover()->isVisible(); }))
            return QStringLiteral("(the strip did not paste)");
        return QString::fromUtf8(test::runProgram("xclip", {"-selection", "clipboard", "-o"}));
    }
};

} // namespace

// A program copying in the background while the user is choosing.
TEST_F(ClipStripTest, ACopyArrivingWhileTheStripIsOpenLeavesTheHighlightOnItsClip)
{
    for (const char* text : {"one", "two", "three"})
        ASSERT_TRUE(copyElsewhere(text));
    ClipboardStripView* strip = openFromTray();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(press("Down", [&] { return strip->selectedIndex() == 1; }));
    ASSERT_EQ(highlighted(*strip), "two");

    ASSERT_TRUE(copyElsewhere("four"));
    ASSERT_TRUE(test::waitUntil([&] { return strip->filteredItems().size() == 4; }, waitMs));
    EXPECT_EQ(highlighted(*strip), "two");
    EXPECT_EQ(pasteWithReturn(), "two");
}

// The highlighted clip is copied again: the history moves it to the top as a new clip, and the
// highlight goes with it.
TEST_F(ClipStripTest, AHighlightedClipCopiedAgainKeepsTheHighlightAtTheTop)
{
    for (const char* text : {"X-one", "Y-two", "Z-three"})
        ASSERT_TRUE(copyElsewhere(text));
    ClipboardStripView* strip = openFromTray();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(press("Down", [&] { return strip->selectedIndex() == 1; }));
    ASSERT_EQ(highlighted(*strip), "Y-two");

    ASSERT_TRUE(copyElsewhere("Y-two"));
    ASSERT_TRUE(test::waitUntil([&] { return strip->filteredItems().first().text == "Y-two"; }, waitMs));
    EXPECT_EQ(strip->filteredItems().size(), 3);
    EXPECT_EQ(highlighted(*strip), "Y-two");
    EXPECT_EQ(pasteWithReturn(), "Y-two");
}

// The highlighted clip expires (the retention is shortened) and then is removed: each time the
// highlight goes to the clip now in its row, the last row when the list got shorter.
TEST_F(ClipStripTest, AHighlightedClipThatExpiresOrIsRemovedHandsTheHighlightToItsRow)
{
    for (const char* text : {"one", "two", "three"})
        ASSERT_TRUE(copyElsewhere(text));
    ClipboardMonitor& monitor = app->clipboardMonitor();
    QList<ClipEntry> items = monitor.items();
    items << ClipEntry {QUuid::createUuid(), "from two days ago", std::nullopt, std::nullopt, "Editor",
        QDateTime::currentDateTimeUtc().addDays(-2)};
    monitor.setItems(items);
    ClipboardStripView* strip = openFromTray();
    ASSERT_TRUE(strip);
    for (int row = 1; row <= 3; ++row)
        ASSERT_TRUE(press("Down", [&] { return strip->selectedIndex() == row; }));
    ASSERT_EQ(highlighted(*strip), "from two days ago");

    UserDefaults::standard().set(storedSettings::clipboardRetentionMode.key, QStringLiteral("hours24"));
    ASSERT_TRUE(test::waitUntil([&] { return strip->filteredItems().size() == 3; }, waitMs));
    EXPECT_EQ(highlighted(*strip), "one");

    ASSERT_TRUE(press("Up", [&] { return highlighted(*strip) == "two"; }));
    monitor.removeEntry(strip->filteredItems().at(1).id);
    ASSERT_EQ(strip->filteredItems().size(), 2);
    EXPECT_EQ(highlighted(*strip), "one");
    EXPECT_EQ(pasteWithReturn(), "one");
}

// Thai puts an invisible zero-width space between words; nobody types it.
TEST_F(ClipStripTest, ThaiTypedWithoutTheInvisibleWordBreakFindsTheClipAndPastesItWhole)
{
    const QString thai = QStringLiteral("ภาษา\u200Bไทย");
    ASSERT_TRUE(copyElsewhere(thai));
    ASSERT_TRUE(copyElsewhere("plain English"));
    ClipboardStripView* strip = openFromTray();
    ASSERT_TRUE(strip);

    {
        const test::KeyboardLayout thaiKeyboard("th");
        ASSERT_TRUE(thaiKeyboard.isSet());
        ASSERT_TRUE(test::xdotool({"type", "--delay", "40", QStringLiteral("ภาษาไทย")}));
        ASSERT_TRUE(test::waitUntil([&] { return strip->searchField()->text() == QStringLiteral("ภาษาไทย"); }, waitMs))
            << "typed: " << strip->searchField()->text().toStdString();
    }
    ASSERT_EQ(strip->filteredItems().size(), 1);
    EXPECT_EQ(strip->filteredItems().first().text, thai);
    EXPECT_EQ(pasteWithReturn(), thai);
}
