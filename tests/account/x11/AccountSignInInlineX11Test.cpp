// The account sign-in form in a real window, driven by keys through xdotool against the
// loopback server: Return sends the form from either field and, after a refusal, from the
// button again; Tab reaches the consent line's links and Return or Space opens them; the mode
// tabs are one stop.
#include "account/AccountSignInInline.h"
#include "account/GoogleSignInFixture.h"
#include "support/KeyboardTab.h"
#include "support/OpenedUrls.h"
#include "support/PointerDrag.h"
#include "ui/FocusedButtonReturn.h"
#include "ui/KeyboardFocusMark.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
        pressFocusedButtonOnReturn();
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
