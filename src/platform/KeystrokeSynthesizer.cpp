#include "platform/KeystrokeSynthesizer.h"

#include "platform/ApplicationDisplay.h"
#include "platform/SystemLog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <utility>

namespace norvelle {

namespace {

constexpr int modifierPollMs = 20;
constexpr int modifierWaitAttempts = 2000 / modifierPollMs;
constexpr int keyHoldMs = 50;

const SystemLog& log()
{
    static const SystemLog logger("paste");
    return logger;
}

} // namespace

// A connection of our own, so the keys can still be released after the toolkit has closed its.
KeystrokeSynthesizer::KeystrokeSynthesizer(QObject* parent)
    : QObject(parent)
    , m_display(openApplicationDisplay())
{
    auto* display = static_cast<Display*>(m_display);
    m_xkbEventType = keyboardExtensionEventType(display);
    if (m_xkbEventType >= 0) {
        // Once Xlib has taken up the keyboard extension, the server tells only those who ask
        // of a new keymap.
        constexpr unsigned long keymapEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(display, XkbUseCoreKbd, keymapEvents, keymapEvents);
    }
}

KeystrokeSynthesizer::~KeystrokeSynthesizer()
{
    // Never leave Shift and Insert held down in the X server when we go first.
    releaseChord();
    if (m_display) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

bool KeystrokeSynthesizer::isTrusted()
{
    if (!m_display) {
        return false;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(static_cast<Display*>(m_display), &eventBase, &errorBase, &major, &minor);
}

void KeystrokeSynthesizer::prompt()
{
    showNotice(m_display
            ? "The X server does not offer the XTest extension. Paste with Ctrl+V or Shift+Insert yourself."
            : "Pasting into other programs needs an X11 session (or XWayland). Paste with Ctrl+V yourself.");
}

void KeystrokeSynthesizer::showNotice(const QString& why)
{
    if (m_notice) {
        m_notice->setInformativeText(why);
        m_notice->raise();
        return;
    }
    m_notice = new QMessageBox(QMessageBox::Information, "Norvelle",
        "Norvelle put the clip on the clipboard but cannot type the paste keystroke for you.",
        QMessageBox::Ok);
    m_notice->setInformativeText(why);
    m_notice->setAttribute(Qt::WA_DeleteOnClose);
    m_notice->setModal(false);
    m_notice->show();
}

// Nothing else reads this connection's events, among them the keymap changes (Xwayland takes on
// the keymap of a virtual keyboard that typed): they are taken in before any key is looked up.
void KeystrokeSynthesizer::refreshKeymap() const
{
    auto* display = static_cast<Display*>(m_display);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == m_xkbEventType) {
            XkbRefreshKeyboardMapping(&reinterpret_cast<XkbEvent*>(&event)->map);
        }
    }
}

bool KeystrokeSynthesizer::modifiersHeld() const
{
    auto* display = static_cast<Display*>(m_display);
    if (!display) {
        return false;
    }
    refreshKeymap();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const KeySym sym : {XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L, XK_Alt_R, XK_Super_L,
             XK_Super_R, XK_Meta_L, XK_Meta_R, XK_ISO_Level3_Shift}) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) {
            return true;
        }
    }
    return false;
}

void KeystrokeSynthesizer::postPaste()
{
    if (!m_display) {
        return;
    }
    waitForReleasedModifiers(modifierWaitAttempts);
}

void KeystrokeSynthesizer::waitForReleasedModifiers(int attemptsLeft)
{
    if (attemptsLeft > 0 && modifiersHeld()) {
        QTimer::singleShot(modifierPollMs, this, [this, attemptsLeft] { waitForReleasedModifiers(attemptsLeft - 1); });
        return;
    }
    if (attemptsLeft == 0) {
        log().notice("Modifier keys still held after 2 s; pasting anyway");
    }
    sendChord();
}

void KeystrokeSynthesizer::sendChord()
{
    auto* display = static_cast<Display*>(m_display);
    refreshKeymap();
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode insert = XKeysymToKeycode(display, XK_Insert);
    if (shift == 0 || insert == 0) {
        log().error("The keyboard has no Shift or Insert key; nothing pasted");
        const QString why = QStringLiteral("The keyboard has no Shift or Insert key to type it with.");
        if (m_tellNothingTyped) {
            m_tellNothingTyped(why);
        } else {
            showNotice(why + QStringLiteral(" Paste with Ctrl+V yourself."));
        }
        return;
    }
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, insert, True, CurrentTime);
    XFlush(display);
    m_heldShift = shift;
    m_heldInsert = insert;
    QTimer::singleShot(keyHoldMs, this, &KeystrokeSynthesizer::releaseChord);
}

void KeystrokeSynthesizer::releaseChord()
{
    if (m_heldInsert == 0) {
        return;
    }
    auto* display = static_cast<Display*>(m_display);
    XTestFakeKeyEvent(display, std::exchange(m_heldInsert, 0), False, CurrentTime);
    XTestFakeKeyEvent(display, std::exchange(m_heldShift, 0), False, CurrentTime);
    XFlush(display);
}

} // namespace norvelle
