// The onboarding window on a real X server with a window manager: the window manager may only
// move it, it moves by its background, its close is refused however it comes, and it never
// holds up the program's quit; Return sends the account page's form; Tab and Space reach every
// button, and a focus the program moves lands where Return is meant to go.
#include "account/GoogleSignInFixture.h"
#include "onboarding/LaunchAtLoginPage.h"
#include "onboarding/OnboardingAccountPage.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/UserDefaults.h"
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/NorvelleStyle.h"
#include "ui/PlainButton.h"
#include "ui/TextContrast.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <X11/Xlib.h>

namespace norvelle {
namespace {

using test::drag;
using test::serverPosition;
using test::xdotool;

constexpr int waitMs = 20000;

// A property of the window as another program reads it from the X server.
QString windowProperty(const QWidget* window, const QString& name)
{
    return QString::fromUtf8(test::runProgram(QStringLiteral("xprop"), {"-id", QString::number(window->winId()), name}));
}

// Types `text` where the keyboard is, into `field`.
bool type(const QLineEdit* field, const QString& text)
{
    return xdotool({"type", "--delay", "20", text})
        && test::waitUntil([field, text] { return field->text().endsWith(text); }, waitMs);
}

// The onboarding window on `page`, signing in against the loopback server.
struct SigningIn : test::GoogleSignInFixture {
    OnboardingWindowController controller {auth, google};
    OnboardingView* view = controller.view();
    OnboardingAccountPage* page = view->accountPageView();
    QWidget& window = *controller.window();
    int finishes = 0;

    explicit SigningIn(int page)
    {
        controller.onFinish = [this] { ++finishes; };
        view->setPage(page);
    }
};

// WM_DELETE_WINDOW straight to the window, past the window manager.
void sendDeleteWindow(QWidget* window)
{
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = Window(window->winId());
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, Window(window->winId()), False, NoEventMask, &message);
    XFlush(display);
}

TEST(OnboardingWindowX11, TheWindowManagerOffersOnlyAMoveAndACloseThatComesAnywayIsRefused)
{
    // The same key closes an ordinary window.
    QWidget plain;
    plain.resize(200, 200);
    ASSERT_TRUE(test::showWithKeyboard(plain));
    ASSERT_TRUE(xdotool({"key", "alt+F4"}));
    ASSERT_TRUE(test::waitUntil([&] { return !plain.isVisible(); }, waitMs));

    OnboardingWindowController controller;
    int finishes = 0;
    controller.onFinish = [&finishes] { ++finishes; };
    QWidget* window = controller.window();
    ASSERT_TRUE(test::showWithKeyboard(*window));
    // Functions and decorations given: move only, no frame.
    EXPECT_TRUE(windowProperty(window, "_MOTIF_WM_HINTS").endsWith("= 0x3, 0x4, 0x0, 0x0, 0x0\n"))
        << windowProperty(window, "_MOTIF_WM_HINTS").toStdString();
    const QString allowed = windowProperty(window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(allowed.contains("_NET_WM_ACTION_MOVE")) << allowed.toStdString();
    EXPECT_FALSE(allowed.contains("_NET_WM_ACTION_RESIZE")) << allowed.toStdString();
    EXPECT_FALSE(allowed.contains("_NET_WM_ACTION_MAXIMIZE")) << allowed.toStdString();
    // Openbox offers a close whatever the hints say.
    ASSERT_TRUE(xdotool({"key", "alt+F4"}));
    // A close asked of the window itself, past the window manager.
    sendDeleteWindow(window);
    QTest::qWait(500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(UserDefaults::standard().boolValue("norvelle.hasCompletedOnboarding"));
    EXPECT_EQ(finishes, 0);
}

TEST(OnboardingWindowX11, TheProgramStillQuitsWhileTheOnboardingShows)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../norvelle";
    ASSERT_TRUE(QFile::exists(program));
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(waitMs));
    const auto onboardingShows = [] {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Norvelle$"});
        return search.waitForFinished(waitMs) && search.exitCode() == 0;
    };
    ASSERT_TRUE(test::waitUntil(onboardingShows, waitMs));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    EXPECT_TRUE(process.waitForFinished(waitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(waitMs);
    }
}

TEST(OnboardingWindowX11, DraggingTheBackgroundMovesTheWindowAndDraggingAButtonDoesNot)
{
    OnboardingWindowController controller;
    QWidget* window = controller.window();
    ASSERT_TRUE(test::showWithKeyboard(*window));
    ASSERT_TRUE(test::waitUntil([window] { return serverPosition(window) == window->pos(); }, waitMs));
    const QPoint start = serverPosition(window);
    const QPoint offset(120, 70);

    // A bare spot beside the welcome slide.
    const QPoint spot(30, 470);
    ASSERT_FALSE(qobject_cast<QAbstractButton*>(window->childAt(spot)));
    // Points on screen come from the server too: Qt's own mapping can lag behind the placement.
    EXPECT_TRUE(drag(
        window, [&] { return serverPosition(window) + spot; }, offset,
        [&] { return serverPosition(window) == start + offset; }));
    EXPECT_TRUE(test::waitUntil([&] { return window->pos() == start + offset; }, waitMs))
        << "the window is at " << window->pos().x() << "," << window->pos().y();

    const QPoint dropped = window->pos();
    PlainButton* next = controller.view()->continueButton();
    EXPECT_FALSE(drag(
        next, [&] { return serverPosition(window) + next->mapTo(window, next->rect().center()); }, offset,
        [&] { return serverPosition(window) == dropped + offset; }));
    EXPECT_EQ(serverPosition(window), dropped);
    EXPECT_EQ(window->pos(), dropped);
}

TEST(OnboardingWindowX11, AQuickClickOnTheBackgroundLeavesTheWindowWhereItIs)
{
    OnboardingWindowController controller;
    QWidget* window = controller.window();
    ASSERT_TRUE(test::showWithKeyboard(*window));
    ASSERT_TRUE(test::waitUntil([window] { return serverPosition(window) == window->pos(); }, waitMs));
    const QPoint start = serverPosition(window);
    const QPoint spot(30, 470);
    for (int click = 0; click < 3; ++click) {
        test::quickClickThenClickElsewhere(start + spot, start + spot + QPoint(150, 40));
        EXPECT_EQ(serverPosition(window), start) << "after click " << click;
    }
}

TEST(OnboardingWindowX11, ReturnInThePasswordFieldSendsTheFormOnceItCanBeSent)
{
    SigningIn account(OnboardingView::accountPage);
    account.server.reply("/v1/auth/email/login", test::LoopbackApiServer::tokens("access-e"));
    QWidget* window = &account.window;
    ASSERT_TRUE(test::showWithKeyboard(*window));
    OnboardingAccountPage* page = account.page;
    const auto clickInto = [window](QLineEdit* field) {
        const QPoint spot = serverPosition(window) + field->mapTo(window, field->rect().center());
        return xdotool({"mousemove", "--sync", QString::number(spot.x()), QString::number(spot.y()), "click", "1"})
            && test::waitUntil([field] { return field->hasFocus(); }, waitMs);
    };

    ASSERT_TRUE(clickInto(page->emailField()));
    ASSERT_TRUE(type(page->emailField(), "ada@example.com"));
    ASSERT_TRUE(clickInto(page->passwordField()));
    ASSERT_TRUE(type(page->passwordField(), "1234567"));
    // Seven characters: the form cannot be sent, and Return sends nothing.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(type(page->passwordField(), "8"));
    EXPECT_FALSE(page->isBusy());
    EXPECT_TRUE(account.server.requests("/v1/auth/email/login").isEmpty());
    EXPECT_EQ(page->passwordField()->text(), "12345678");

    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(test::waitUntil([&] { return account.finishes == 1; }, waitMs));
    const QList<test::RecordedRequest> sent = account.server.requests("/v1/auth/email/login");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().json().value("email").toString(), "ada@example.com");
    EXPECT_EQ(sent.first().json().value("password").toString(), "12345678");
}

TEST(OnboardingWindowX11, TabReachesBackAndSkipWithAMarkAndSpacePressesThem)
{
    useNorvelleStyle();
    OnboardingWindowController controller;
    int finishes = 0;
    controller.onFinish = [&finishes] { ++finishes; };
    OnboardingView* view = controller.view();
    view->setPage(2);
    QWidget* window = controller.window();
    ASSERT_TRUE(test::showWithKeyboard(*window));

    // Tab until the focus is on `button`, each step marked on screen; then Space presses it.
    const auto press = [&](QAbstractButton* button) {
        for (int step = 0; step < 12 && window->focusWidget() != button; ++step) {
            const test::TabStep tab = test::pressTab(*window);
            if (!tab.control) {
                return false;
            }
            EXPECT_TRUE(tab.marked) << tab.control->metaObject()->className() << " reached without a mark";
        }
        return window->focusWidget() == button && xdotool({"key", "space"});
    };
    ASSERT_TRUE(press(view->backButton()));
    EXPECT_TRUE(test::waitUntil([view] { return view->page() == 1; }, waitMs));
    ASSERT_TRUE(press(view->skipButton()));
    EXPECT_TRUE(test::waitUntil([&finishes] { return finishes == 1; }, waitMs));
}

TEST(OnboardingWindowX11, ReturnSendsTheFormFromTheEmailFieldAndAfterARefusalFromSignInAgain)
{
    // As the program runs: Tab rings the control it reaches and Return presses a ringed button.
    useNorvelleStyle();
    SigningIn account(OnboardingView::accountPage);
    for (int refusal = 0; refusal < 2; ++refusal) {
        account.server.reply("/v1/auth/email/login", test::ScriptedReply::json(401, {{"error", "invalid_credentials"}}));
    }
    account.server.reply("/v1/auth/email/login", test::LoopbackApiServer::tokens("access-e"));
    QWidget* window = &account.window;
    ASSERT_TRUE(test::showWithKeyboard(*window));
    OnboardingAccountPage* page = account.page;
    const auto sent = [&account] { return account.server.requests("/v1/auth/email/login").size(); };

    ASSERT_TRUE(test::tabTo(*window, page->emailField()));
    ASSERT_TRUE(type(page->emailField(), "ada@example.com"));
    ASSERT_TRUE(test::tabTo(*window, page->passwordField()));
    ASSERT_TRUE(type(page->passwordField(), "12345678"));
    ASSERT_TRUE(test::tabTo(*window, page->emailField()));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(test::waitUntil([&] { return sent() == 1 && !page->isBusy(); }, waitMs));

    // "Sign in", pressed from the keyboard, keeps the focus through its busy spell: Return
    // signs in again rather than switching the form.
    ASSERT_TRUE(test::tabTo(*window, page->submitButton()));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(test::waitUntil([&] { return sent() == 2 && !page->isBusy(); }, waitMs));
    EXPECT_TRUE(page->submitButton()->hasFocus());
    EXPECT_TRUE(showsKeyboardFocus(*page->submitButton()));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(test::waitUntil([&] { return account.finishes == 1; }, waitMs));
    EXPECT_EQ(sent(), 3);
    EXPECT_FALSE(page->isSignUp());
}

TEST(OnboardingWindowX11, TheSignInLinkLeavesTheFocusInTheEmailFieldWhereReturnStartsNothingElse)
{
    useNorvelleStyle();
    SigningIn account(OnboardingView::accountPage - 1);
    account.server.reply("/v1/auth/email/login", test::LoopbackApiServer::tokens("access-e"));
    QWidget* window = &account.window;
    OnboardingView* view = account.view;
    ASSERT_TRUE(test::showWithKeyboard(*window));
    OnboardingAccountPage* page = account.page;

    ASSERT_TRUE(test::tabTo(*window, view->launchAtLoginPage()->signInLink()));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(test::waitUntil([view] { return view->page() == OnboardingView::accountPage; }, waitMs));
    EXPECT_TRUE(page->emailField()->hasFocus());
    EXPECT_TRUE(showsKeyboardFocus(*page->emailField()));
    // The form is empty: Return sends nothing and starts no other sign-in.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(type(page->emailField(), "ada@example.com"));
    ASSERT_TRUE(test::tabTo(*window, page->passwordField()));
    ASSERT_TRUE(type(page->passwordField(), "12345678"));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(test::waitUntil([&] { return account.finishes == 1; }, waitMs));
    EXPECT_TRUE(account.openedURL.isEmpty());
    EXPECT_EQ(account.server.requests("/v1/auth/email/login").size(), 1);
}

// Where the keyboard's ring around `button` stands out too little at the middle of its top side,
// as the X server shows it: its band from the window, its inner edge from the button's fill, and
// an inner line of its own from the band where the band alone does not stand out from the fill.
// Empty when it stands out everywhere; "no ring" when none shows.
QString ringFaults(QWidget& window, const QWidget& button)
{
    const QWidget* ring = nullptr;
    for (const QWidget* shown : window.findChildren<QWidget*>(QStringLiteral("keyboardFocusRing"))) {
        ring = shown->isVisible() ? shown : ring;
    }
    if (!ring) {
        return QStringLiteral("no ring");
    }
    // Where the window manager put the window, which its own idea of its place may lag.
    const QPoint top = serverPosition(&window) + ring->mapTo(&window, QPoint(ring->width() / 2, 0));
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, top.x(), top.y() - 1, 1, 5).toImage();
    const QColor outside = shown.pixelColor(0, 0);
    const QColor band = shown.pixelColor(0, 1);
    const QColor inner = shown.pixelColor(0, 3);
    const QColor fill = shown.pixelColor(0, 4);
    const auto fault = [](const char* what, const QColor& one, const QColor& other) {
        const double contrast = contrastRatio(one, other);
        return contrast >= 3.0 ? QString() : QStringLiteral(" %1 %2 on %3: %4").arg(QString::fromLatin1(what), one.name(), other.name()).arg(contrast, 0, 'f', 2);
    };
    QString faults = fault("band", band, outside) + fault("inner edge", inner, fill);
    if (contrastRatio(band, fill) < 3.0) {
        faults += fault("inner line", inner, band);
    }
    return faults;
}

TEST(OnboardingWindowX11, TheRingAroundContinueAndGetStartedHasAnInnerLineOfItsOwnInEitherLook)
{
    useNorvelleStyle();
    for (const char* look : {"light", "dark"}) {
        UserDefaults::standard().set(QStringLiteral("norvelle.appearance"), QString::fromLatin1(look));
        OnboardingWindowController controller;
        OnboardingView* view = controller.view();
        QWidget* window = controller.window();
        ASSERT_TRUE(test::showWithKeyboard(*window));
        const std::pair<int, QAbstractButton*> buttons[] = {
            {0, view->continueButton()},
            {OnboardingView::accountPage - 1, view->launchAtLoginPage()->finishButton()},
        };
        for (const auto& [page, button] : buttons) {
            view->setPage(page);
            // The page puts the focus on its button unmarked: Tab comes round to it.
            ASSERT_TRUE(test::pressTab(*window).control) << look;
            for (int step = 0; step < 12 && window->focusWidget() != button; ++step) {
                ASSERT_TRUE(test::pressTab(*window).control) << look;
            }
            ASSERT_EQ(window->focusWidget(), button) << look;
            QString faults;
            EXPECT_TRUE(test::waitUntil([&] {
                faults = ringFaults(*window, *button);
                return faults.isEmpty();
            },
                3000))
                << look << ' ' << button->text().toStdString() << faults.toStdString();
        }
    }
}

} // namespace
} // namespace norvelle
