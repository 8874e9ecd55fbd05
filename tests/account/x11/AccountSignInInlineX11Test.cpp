// The account sign-in form in a real window, driven by keys through xdotool against the
// loopback server: Return sends the form from either field and, after a refusal, from the
// button again; Tab reaches the consent line's links and Return or Space opens them; the mode
// tabs are one stop.
#include "account/AccountSignInInline.h"
#include "account/GoogleSignInFixture.h"
#include "support/KeyboardTab.h"
#include "support/OpenedUrls.h"
#include "support/PointerDrag.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/NorvelleStyle.h"
#include "ui/SchemePalette.h"
#include "ui/TextContrast.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace norvelle::test {
namespace {

constexpr int waitMs = 20000;

struct FormWindow : GoogleSignInFixture {
    int signedIn = 0;
    QWidget window;
    AccountSignInInline* form = new AccountSignInInline([] { return nullptr; }, [this] { ++signedIn; }, auth, google);

    FormWindow()
    {
        // As the program runs: Tab rings the control it reaches and Return presses a ringed button.
        useNorvelleStyle();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(form);
        window.resize(460, 520);
    }

    QPushButton* modeTab(const QString& title) const
    {
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (button->text() == title) {
                return button;
            }
        }
        return nullptr;
    }

    template <typename Control>
    Control* find(const char* name) const
    {
        return form->findChild<Control*>(QString::fromLatin1(name));
    }

    // Tabs to `field` and types `text` into it.
    bool typeInto(QLineEdit* field, const QString& text)
    {
        return tabTo(window, field) && xdotool({"type", "--delay", "20", text})
            && waitUntil([field, text] { return field->text() == text; }, waitMs);
    }
};

TEST(AccountSignInInlineX11, ReturnSendsTheFormFromEitherFieldAndAfterARefusalFromTheButtonAgain)
{
    FormWindow f;
    f.server.reply("/v1/auth/email/signup", ScriptedReply::json(409, {{"error", "email_taken"}}));
    f.server.reply("/v1/auth/email/signup", ScriptedReply::json(409, {{"error", "email_taken"}}));
    f.server.reply("/v1/auth/email/signup", LoopbackApiServer::tokens("access-e"));
    ASSERT_TRUE(showWithKeyboard(f.window));
    auto* email = f.find<QLineEdit>("emailField");
    auto* submit = f.find<QPushButton>("submitButton");
    ASSERT_TRUE(f.typeInto(email, "ada@example.com"));
    ASSERT_TRUE(f.typeInto(f.find<QLineEdit>("passwordField"), "12345678"));

    clickOn(email);
    ASSERT_TRUE(waitUntil([email] { return email->hasFocus(); }, waitMs));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return f.server.requests("/v1/auth/email/signup").size() == 1 && !f.form->isBusy(); }, waitMs));
    ASSERT_TRUE(f.form->errorText().has_value());

    // Pressed from the keyboard, the button keeps the focus through its busy spell.
    ASSERT_TRUE(tabTo(f.window, submit));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return f.server.requests("/v1/auth/email/signup").size() == 2 && !f.form->isBusy(); }, waitMs));
    EXPECT_TRUE(submit->hasFocus());
    EXPECT_TRUE(showsKeyboardFocus(*submit));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil([&] { return f.signedIn == 1; }, waitMs));
    EXPECT_EQ(f.server.requests("/v1/auth/email/signup").size(), 3);
    EXPECT_TRUE(f.form->isSignUp());
}

// Back into a field by Tab, its text is selected at once: what is typed next replaces it, however
// quickly it follows.
TEST(AccountSignInInlineX11, TabIntoAFieldSelectsItsTextAndTypingReplacesIt)
{
    FormWindow f;
    ASSERT_TRUE(showWithKeyboard(f.window));
    auto* email = f.find<QLineEdit>("emailField");
    ASSERT_TRUE(f.typeInto(email, "ada@example.com"));
    ASSERT_TRUE(xdotool({"key", "Tab", "shift+Tab", "b", "o"}));
    EXPECT_TRUE(waitUntil([email] { return email->text() == "bo"; }, waitMs)) << email->text().toStdString();
}

TEST(AccountSignInInlineX11, TabReachesTermsThenThePrivacyPolicyAndReturnOrSpaceOpensEach)
{
    FormWindow f;
    OpenedUrls opened;
    ASSERT_TRUE(showWithKeyboard(f.window));
    auto* consent = f.find<QLabel>("consentLine");
    ASSERT_TRUE(tabTo(f.window, consent));
    EXPECT_TRUE(showsKeyboardFocus(*consent));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return opened.urls.size() == 1; }, waitMs));
    EXPECT_EQ(opened.urls.last().path(), "/terms");

    ASSERT_TRUE(xdotool({"key", "Tab"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return opened.urls.size() == 2; }, waitMs));
    EXPECT_EQ(opened.urls.last().path(), "/privacy");
    EXPECT_TRUE(consent->hasFocus());

    // Past the last link and back: Shift+Tab lands on it again, and Space opens it too.
    ASSERT_TRUE(xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitUntil([consent] { return !consent->hasFocus(); }, waitMs));
    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(waitUntil([consent] { return consent->hasFocus(); }, waitMs));
    ASSERT_TRUE(xdotool({"key", "space"}));
    ASSERT_TRUE(waitUntil([&] { return opened.urls.size() == 3; }, waitMs));
    EXPECT_EQ(opened.urls.last().path(), "/privacy");
}

// The label as the X server shows it.
QImage shownOnScreen(const QWidget& label)
{
    const QPoint origin = label.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), label.width(), label.height()).toImage();
}

// The colour most of the pixels of `area` show.
QColor mostShown(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > counts.value(most)) {
            most = count.key();
        }
    }
    return QColor::fromRgb(most);
}

// Where two images of the same line differ, one rectangle for each run of columns, left to right.
QList<QRect> differingAreas(const QImage& one, const QImage& other)
{
    QList<QRect> areas;
    for (int x = 0; x < one.width(); ++x) {
        for (int y = 0; y < one.height(); ++y) {
            if (one.pixel(x, y) == other.pixel(x, y)) {
                continue;
            }
            // A word space inside a link, or a gap in a dotted line, belongs to the run before it.
            if (!areas.isEmpty() && x - areas.last().right() <= 4) {
                areas.last() |= QRect(x, y, 1, 1);
            } else {
                areas << QRect(x, y, 1, 1);
            }
        }
    }
    return areas;
}

TEST(AccountSignInInlineX11, TheLinkTheKeyboardIsOnStandsOutFromTheLineAndFromItselfUnfocusedInEitherLook)
{
    FormWindow f;
    ASSERT_TRUE(showWithKeyboard(f.window));
    auto* consent = f.find<QLabel>("consentLine");
    for (const ColorScheme look : {ColorScheme::light, ColorScheme::dark}) {
        f.window.setPalette(schemePalette(look));
        const char* name = look == ColorScheme::light ? "light" : "dark";
        ASSERT_TRUE(tabTo(f.window, consent)) << name;
        QImage termsFocused;
        QImage privacyFocused;
        // Terms, then the Privacy Policy, on the keyboard, once the screen shows each.
        QList<QRect> links;
        ASSERT_TRUE(waitUntil([&] {
            termsFocused = shownOnScreen(*consent);
            return !termsFocused.isNull();
        },
            waitMs));
        ASSERT_TRUE(xdotool({"key", "Tab"}));
        ASSERT_TRUE(waitUntil([&] {
            privacyFocused = shownOnScreen(*consent);
            links = differingAreas(termsFocused, privacyFocused);
            return links.size() >= 2;
        },
            waitMs))
            << name << ": the screen shows no change as the keyboard goes from Terms to the Privacy Policy";
        ASSERT_EQ(links.size(), 2) << name;
        // What lies beside the links, on the line they are on.
        const QRect lineArea(0, links.first().top(), links.first().left(), links.first().height());
        const QColor line = mostShown(privacyFocused, lineArea);
        for (const auto& [link, focused, unfocused] : {std::tuple {"Terms", termsFocused, privacyFocused}, {"Privacy Policy", privacyFocused, termsFocused}}) {
            const QRect area = QString::fromLatin1(link) == QStringLiteral("Terms") ? links.first() : links.last();
            const QColor on = mostShown(focused, area);
            const QColor off = mostShown(unfocused, area);
            EXPECT_GE(contrastRatio(on, line), 3.0) << name << ' ' << link << ": " << on.name().toStdString() << " on the line's " << line.name().toStdString();
            EXPECT_GE(contrastRatio(on, off), 3.0) << name << ' ' << link << ": " << on.name().toStdString() << " against itself unfocused, " << off.name().toStdString();
        }
        ASSERT_TRUE(xdotool({"key", "Tab"}));
        ASSERT_TRUE(waitUntil([consent] { return !consent->hasFocus(); }, waitMs)) << name;
    }
}

TEST(AccountSignInInlineX11, TheModeTabsAreOneStopWalkedByTheArrowsAndChosenWithReturn)
{
    FormWindow f;
    QPushButton* create = f.modeTab("Create account");
    QPushButton* signIn = f.modeTab("Sign in");
    ASSERT_TRUE(create && signIn);
    ASSERT_TRUE(showWithKeyboard(f.window));
    // Back from the e-mail field, past the Google button.
    clickOn(f.find<QLineEdit>("emailField"));
    ASSERT_TRUE(xdotool({"key", "shift+Tab", "shift+Tab"}));
    ASSERT_TRUE(waitUntil([create] { return create->hasFocus(); }, waitMs));
    const TabStep next = pressTab(f.window);
    ASSERT_TRUE(next.control);
    EXPECT_NE(next.control, signIn) << "each tab is a stop of its own";

    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(waitUntil([create] { return create->hasFocus(); }, waitMs));
    ASSERT_TRUE(xdotool({"key", "Right"}));
    ASSERT_TRUE(waitUntil([signIn] { return signIn->hasFocus(); }, waitMs));
    EXPECT_TRUE(showsKeyboardFocus(*signIn));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return !f.form->isSignUp(); }, waitMs));

    // Out and back, Tab finds the mode chosen.
    ASSERT_TRUE(pressTab(f.window).control);
    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    EXPECT_TRUE(waitUntil([signIn] { return signIn->hasFocus(); }, waitMs));
}

} // namespace
} // namespace norvelle::test
