// The keyboard's focus ring as the X server shows it, at every Tab stop of every window in the
// light and the dark look: its outer edge stands out at 3:1 from what lies around it and its
// inner edge from the control's own fill, fields, segments, note cards and gradients included.
#include "account/CollaborationWindowController.h"
#include "app/x11/TrayAppFixture.h"
#include "clipboard/ClipboardMonitor.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Popover.h"
#include "platform/WindowController.h"
#include "settings/NorvelleSettingsView.h"
#include "settings/SettingsWindowController.h"
#include "sticky/KeyablePanel.h"
#include "sticky/StickyContentView.h"
#include "sticky/StickyHeaderBar.h"
#include "sticky/StickyToolbarPill.h"
#include "sticky/StickyWindowController.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "ui/SchemeColors.h"
#include "ui/TextContrast.h"
#include "workspace/MainAppWindowController.h"
#include "workspace/NoteGridView.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

namespace norvelle::test {
namespace {

constexpr int waitMs = 20000;
constexpr int ringWidth = 3;
// More than any window has: a walk that never comes round again stops here.
constexpr int mostStops = 60;
constexpr int mostLinks = 3;

// The ring drawn around the control that has the keyboard focus, while it shows.
QWidget* shownRing(QWidget& window)
{
    for (QWidget* ring : window.findChildren<QWidget*>(QStringLiteral("keyboardFocusRing"))) {
        if (ring->isVisible()) {
            return ring;
        }
    }
    return nullptr;
}

QString describe(const QWidget& control)
{
    QString name = control.accessibleName();
    if (name.isEmpty()) {
        name = control.property("text").toString();
    }
    if (name.isEmpty()) {
        name = control.objectName();
    }
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(control.metaObject()->className()), name);
}

// Where the ring stands out too little, at a quarter, half and three quarters along the straight
// part of each side it shows, or the middle of a side with none; empty when it stands out
// everywhere.
QString ringFaults(QWidget& window, QWidget& ring, const QWidget& control)
{
    const QRect inWindow(ring.mapTo(&window, QPoint(0, 0)), ring.size());
    const QRect onScreen(window.mapToGlobal(inWindow.topLeft()), inWindow.size());
    const QRect area = onScreen.adjusted(-2, -2, 2, 2);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const auto pixel = [&](QPoint inRing) { return shown.pixelColor(inRing + QPoint(2, 2)); };
    const QVariant stored = control.property("norvelleFocusMarkRadius");
    const double radius = stored.isValid() ? stored.toDouble() : 5;
    const double ringRadius = radius < 0 ? std::min(ring.width(), ring.height()) / 2.0 : radius + ringWidth;
    const int corner = int(ringRadius) + 2;
    const QRegion visible = ring.visibleRegion();
    const QRect windowInRing = window.rect().translated(-inWindow.topLeft());
    QString faults;
    // Each side: where it starts, the way along it, and the way inward.
    const std::array<std::tuple<QPoint, QPoint, QPoint, const char*>, 4> sides {{
        {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), "top"},
        {QPoint(0, ring.height() - 1), QPoint(1, 0), QPoint(0, -1), "bottom"},
        {QPoint(0, 0), QPoint(0, 1), QPoint(1, 0), "left"},
        {QPoint(ring.width() - 1, 0), QPoint(0, 1), QPoint(-1, 0), "right"},
    }};
    for (const auto& [start, along, inward, name] : sides) {
        const int length = along.x() ? ring.width() : ring.height();
        const int straight = length - 2 * corner;
        // A side with no straight stretch is measured at its middle. Where that is still a curve,
        // its antialiased edges share pixels with what lies beside them: the next ones are read.
        const int beside = 2 * ringRadius >= length - 2 ? 2 : 1;
        const QList<int> steps = straight < 4 ? QList<int> {length / 2}
                                              : QList<int> {corner + straight / 4, corner + straight / 2, corner + straight * 3 / 4};
        for (const int step : steps) {
            const QPoint edge = start + along * step;
            if (!visible.contains(edge) || !visible.contains(edge + inward * (ringWidth - 1))) {
                continue;
            }
            const QColor outer = pixel(edge);
            const QColor inner = pixel(edge + inward * (ringWidth - 1));
            const QColor inside = pixel(edge + inward * (ringWidth - 1 + beside));
            const double againstFill = contrastRatio(inner, inside);
            QString fault;
            if (windowInRing.contains(edge - inward * beside)) {
                const QColor outside = pixel(edge - inward * beside);
                const double againstSurroundings = contrastRatio(outer, outside);
                if (againstSurroundings < minimumFocusRingContrast) {
                    fault += QStringLiteral(" ring %1 on %2: %3").arg(outer.name(), outside.name()).arg(againstSurroundings, 0, 'f', 2);
                }
            }
            if (againstFill < minimumFocusRingContrast) {
                fault += QStringLiteral(" ring %1 on the control's %2: %3").arg(inner.name(), inside.name()).arg(againstFill, 0, 'f', 2);
            }
            if (!fault.isEmpty()) {
                faults += QStringLiteral("\n  %1 side:%2").arg(QString::fromLatin1(name), fault);
            }
        }
    }
    return faults;
}

// Where the ring around `control` stands out too little once it has settled; "no ring" when
// none shows.
QString settledRingFaults(QWidget& window, const QWidget& control)
{
    QString faults;
    waitUntil([&] {
        QWidget* ring = shownRing(window);
        faults = ring ? ringFaults(window, *ring, control) : QStringLiteral("no ring");
        return faults.isEmpty();
    },
        3000);
    return faults;
}

class FocusRingContrastX11Test : public TrayAppFixture {
protected:
    // Tabs through `window` until the keyboard comes round to a control it has reached before,
    // and measures the ring at every stop; returns how many stops it found. `intoControls` is the
    // key that first takes the keyboard from an editor that keeps Tab to the controls around it;
    // the stop it reaches is measured when Tab comes round to it.
    static int walk(QWidget& window, const QString& where, const QString& intoControls = {})
    {
        // Frameless popovers included: the screen is read where the program put the window.
        const auto placed = [&] { return serverPosition(&window) == window.geometry().topLeft(); };
        if (!showWithKeyboard(window) || !waitUntil(placed, waitMs)) {
            ADD_FAILURE() << where.toStdString() << " never had the keyboard";
            return 0;
        }
        if (!intoControls.isEmpty()) {
            QWidget* text = window.focusWidget();
            xdotool({"key", intoControls});
            if (!waitUntil([&] { return window.focusWidget() && window.focusWidget() != text; }, waitMs)) {
                ADD_FAILURE() << where.toStdString() << ": " << intoControls.toStdString() << " reached no control";
                return 0;
            }
        }
        QList<QWidget*> reached;
        for (int press = 0; press < mostStops; ++press) {
            QWidget* from = window.focusWidget();
            // A label's links take Tab one after another before the focus leaves it.
            bool moved = false;
            for (int link = 0; link < mostLinks && !moved; ++link) {
                xdotool({"key", "Tab"});
                moved = waitUntil([&] { return window.focusWidget() && window.focusWidget() != from; }, 1000);
            }
            if (!moved) {
                // A single stop, or an editor that keeps Tab.
                return int(reached.size());
            }
            QWidget* control = window.focusWidget();
            if (reached.contains(control)) {
                return int(reached.size());
            }
            reached << control;
            // Editors show their caret instead, and a label the link the keyboard is on.
            if (qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QLabel*>(control)) {
                continue;
            }
            const QString faults = settledRingFaults(window, *control);
            EXPECT_TRUE(faults.isEmpty()) << where.toStdString() << ", Tab " << press + 1 << " to "
                                          << describe(*control).toStdString() << faults.toStdString();
        }
        ADD_FAILURE() << where.toStdString() << ": Tab never came round";
        return int(reached.size());
    }

    static void close(QWidget& window)
    {
        window.close();
        ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, waitMs));
    }

    // A note on `paper`; the default cream follows the look.
    static std::shared_ptr<StickyNote> noteOn(const QString& paper = QStringLiteral("#FDFDF8"))
    {
        auto note = StickyNote::insert(PersistenceController::shared().viewContext());
        note->setPlainText(QStringLiteral("On ") + paper);
        note->setPaperColor(paper);
        PersistenceController::shared().viewContext().save();
        return note;
    }

    // Runs `check` in the light and then the dark look.
    static void inEachLook(const std::function<void(const QString&)>& check)
    {
        for (const char* look : {"light", "dark"}) {
            UserDefaults::standard().set(QStringLiteral("norvelle.appearance"), QString::fromLatin1(look));
            check(QString::fromLatin1(look));
        }
    }
};

TEST_F(FocusRingContrastX11Test, EveryStopOfTheWorkspaceAndTheClipStrip)
{
    noteOn();
    runProgram("xclip", {"-selection", "clipboard"}, "a clip");
    ASSERT_TRUE(waitUntil([&] { return app->clipboardMonitor().items().size() == 1; }, waitMs));
    inEachLook([&](const QString& look) {
        app->openMainWindow();
        QWidget* workspace = app->mainAppWindowController()->window();
        EXPECT_GT(walk(*workspace, look + " workspace"), 0);
        close(*workspace);

        app->toggleClipboardStrip();
        Popover* strip = app->clipboardPopover();
        ASSERT_TRUE(strip);
        EXPECT_GT(walk(*strip, look + " clip strip"), 0);
        app->closeClipboardPopover();
        ASSERT_TRUE(waitUntil([&] { return !strip->isVisible(); }, waitMs));
    });
}

TEST_F(FocusRingContrastX11Test, TheRingAroundANoteCardFollowsASwitchOfLook)
{
    noteOn();
    UserDefaults::standard().set(QStringLiteral("norvelle.appearance"), QStringLiteral("light"));
    app->openMainWindow();
    QWidget* workspace = app->mainAppWindowController()->window();
    ASSERT_TRUE(showWithKeyboard(*workspace));
    const auto onACard = [&] {
        auto* notes = qobject_cast<NoteGridView*>(workspace->focusWidget());
        return notes && notes->currentRow() >= 0;
    };
    for (int press = 0; press < mostStops && !onACard(); ++press) {
        ASSERT_TRUE(pressTab(*workspace).control);
    }
    ASSERT_TRUE(onACard());
    QWidget& card = *workspace->focusWidget();
    EXPECT_TRUE(settledRingFaults(*workspace, card).isEmpty()) << "light";
    // The window just above the ring, as the X server shows it: a switch reaches it a moment later.
    const auto shownDark = [&] {
        QWidget* ring = shownRing(*workspace);
        const QPoint above = ring ? ring->mapToGlobal(QPoint(ring->width() / 2, -2)) : QPoint();
        return QGuiApplication::primaryScreen()->grabWindow(0, above.x(), above.y(), 1, 1).toImage().pixelColor(0, 0).lightness() < 128;
    };
    for (const char* look : {"dark", "light"}) {
        const bool dark = QString::fromLatin1(look) == QStringLiteral("dark");
        UserDefaults::standard().set(QStringLiteral("norvelle.appearance"), QString::fromLatin1(look));
        ASSERT_TRUE(waitUntil([&] { return shownDark() == dark; }, waitMs)) << look;
        const QString faults = settledRingFaults(*workspace, card);
        EXPECT_TRUE(faults.isEmpty()) << look << faults.toStdString();
    }
}

TEST_F(FocusRingContrastX11Test, EveryStopOfEverySettingsPane)
{
    inEachLook([&](const QString& look) {
        app->openSettings();
        QWidget* settings = app->settingsWindowController()->window();
        for (const SettingsPane pane : allSettingsPanes) {
            app->settingsWindowController()->view()->setPane(pane);
            EXPECT_GT(walk(*settings, look + " settings " + settingsPaneRawValue(pane)), 0);
        }
        close(*settings);
    });
}

TEST_F(FocusRingContrastX11Test, EveryStopOfEveryOnboardingPage)
{
    inEachLook([&](const QString& look) {
        app->showOnboarding();
        QWidget* onboarding = app->onboardingWindowController()->window();
        auto* view = onboarding->findChild<OnboardingView*>();
        ASSERT_TRUE(view);
        for (int page = 0; page < OnboardingView::pageCount; ++page) {
            view->setPage(page);
            EXPECT_GT(walk(*onboarding, look + " onboarding page " + QString::number(page)), 0);
        }
        close(*onboarding);
    });
}

TEST_F(FocusRingContrastX11Test, EveryStopOfShareAndCollaborateAndOfANote)
{
    const std::shared_ptr<StickyNote> note = noteOn();
    inEachLook([&](const QString& look) {
        app->openCollaboration(*note);
        QWidget* share = app->collaborationWindowController()->window();
        EXPECT_GT(walk(*share, look + " share & collaborate"), 0);
        close(*share);

        app->openSticky(*note);
        StickyWindowController* sticky = app->stickyControllers().controller(note->objectID().uriString());
        ASSERT_TRUE(sticky);
        // Its editor keeps Tab, until controls around it take the focus.
        walk(*sticky->panel(), look + " note");
        StickyToolbarPill* pill = sticky->toolbarPill();
        const std::pair<const char*, std::function<Popover*()>> popovers[] = {
            {"colors", [&] { return pill->colorsPopover(); }},
            {"transparency", [&] { return pill->transparencyPopover(); }},
        };
        for (const auto& [name, popover] : popovers) {
            ASSERT_TRUE(waitUntil([&] { return serverPosition(sticky->panel()) == sticky->panel()->geometry().topLeft(); }, waitMs));
            ASSERT_TRUE(waitUntil([&] {
                clickOn(pill->findChild<QAbstractButton*>(QString::fromLatin1(name)));
                return waitUntil([&] { return popover() && popover()->isVisible(); }, 1000);
            },
                waitMs));
            walk(*popover(), look + " note's " + name);
            popover()->performClose();
        }
        app->stickyControllers().closeWindow(note->objectID().uriString());
    });
}

TEST_F(FocusRingContrastX11Test, EveryControlOfANoteOnLightDarkAndBrightPaper)
{
    // Cream, which follows the look; deep indigo; an orange as bright as the pin's star.
    const QString papers[] = {QStringLiteral("#FDFDF8"), QStringLiteral("#1E1B4B"), QStringLiteral("#FF9500")};
    inEachLook([&](const QString& look) {
        for (const QString& paper : papers) {
            const std::shared_ptr<StickyNote> note = noteOn(paper);
            app->openSticky(*note);
            StickyWindowController* sticky = app->stickyControllers().controller(note->objectID().uriString());
            ASSERT_TRUE(sticky);
            const QList<QAbstractButton*> controls = sticky->contentView()->headerBar().controls() + sticky->toolbarPill()->controls();
            EXPECT_EQ(walk(*sticky->panel(), look + " note on " + paper, QStringLiteral("F6")), controls.size());
            app->stickyControllers().closeWindow(note->objectID().uriString());
        }
    });
}

} // namespace
} // namespace norvelle::test
