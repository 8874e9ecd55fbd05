#include "platform/WaylandKeystrokeSynthesizer.h"

#include "platform/FakeInputKeyboard.h"
#include "platform/RemoteDesktopKeyboard.h"
#include "platform/RunningApplication.h"
#include "platform/SystemLog.h"
#include "platform/VirtualKeyboard.h"
#include "platform/WaylandConnection.h"

#include <QMessageBox>
#include <QTimer>

namespace norvelle {

namespace {

// Keys held in a native window are hidden from X, so the Ctrl of Ctrl+1…9 or the hot key's
// modifiers cannot be waited for: the hand gets this long to leave them before the chord.
constexpr int nativeSettleMs = 250;

const SystemLog& log()
{
    static const SystemLog logger("paste");
    return logger;
}

} // namespace

WaylandKeystrokeSynthesizer::WaylandKeystrokeSynthesizer(WaylandConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    RemoteDesktopKeyboard::isOffered(QDBusConnection::sessionBus(), this, [this](bool offered) { m_portalOffered = offered; });
    m_xTest.setTellNothingTyped([this](const QString& why) { tellToPasteByHand(why); });
}

WaylandKeystrokeSynthesizer::~WaylandKeystrokeSynthesizer()
{
    // A notice still shown goes with what told it.
    delete m_notice;
}

// A native window's focus shows on XWayland as no active window, on every compositor.
bool WaylandKeystrokeSynthesizer::rememberKeyboardOwner()
{
    m_keysGoToXWindow = RunningApplication::frontmost().has_value();
    return m_keysGoToXWindow;
}

bool WaylandKeystrokeSynthesizer::isTrusted()
{
    return m_keysGoToXWindow ? m_xTest.isTrusted() : nativeSender() != nullptr;
}

void WaylandKeystrokeSynthesizer::prompt()
{
    if (m_keysGoToXWindow) {
        m_xTest.prompt();
        return;
    }
    log().notice(QStringLiteral("Paste-back goes to a native Wayland window, but this session offers no way to type "
                                "there; the clip waits on the clipboard"));
    tellToPasteByHand(QStringLiteral("This desktop does not let Norvelle type into other programs."));
}

void WaylandKeystrokeSynthesizer::postPaste()
{
    if (m_keysGoToXWindow) {
        log().info(QStringLiteral("Paste-back goes to an X window, through XTest"));
        m_xTest.postPaste();
        return;
    }
    QTimer::singleShot(nativeSettleMs, this, &WaylandKeystrokeSynthesizer::sendNativeChord);
}

PasteChordSender* WaylandKeystrokeSynthesizer::nativeSender()
{
    if (!m_nativeSender) {
        m_nativeSender = VirtualKeyboard::offeredBy(m_connection);
    }
    if (!m_nativeSender) {
        m_nativeSender = FakeInputKeyboard::offeredBy(m_connection);
    }
    if (!m_nativeSender && m_portalOffered) {
        m_nativeSender = std::make_unique<RemoteDesktopKeyboard>();
    }
    return m_nativeSender.get();
}

void WaylandKeystrokeSynthesizer::sendNativeChord()
{
    PasteChordSender* sender = nativeSender();
    if (!sender) {
        prompt();
        return;
    }
    // The compositor may have handed the keyboard to an X window as the strip closed (KWin does,
    // to a note of ours): the chord would land there, not in the program the user came from.
    if (RunningApplication::frontmost()) {
        log().notice(QStringLiteral("Paste-back was for a native Wayland window, but an X window has the keyboard "
                                    "now; the clip waits on the clipboard"));
        tellToPasteByHand(QStringLiteral("The program you came from no longer has the keyboard."));
        return;
    }
    log().info("Paste-back goes to a native Wayland window, through " + sender->name());
    sender->sendPasteChord([this](bool typed) {
        if (!typed) {
            log().notice(QStringLiteral("Nothing was typed into the native Wayland window; the clip waits on the clipboard"));
            tellToPasteByHand(QStringLiteral("The desktop did not let Norvelle type into the program."));
        }
    });
}

void WaylandKeystrokeSynthesizer::tellToPasteByHand(const QString& why)
{
    if (m_toldToPasteByHand) {
        return;
    }
    m_toldToPasteByHand = true;
    m_notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Norvelle"),
        QStringLiteral("The clip is on the clipboard: press Ctrl+V to paste it."), QMessageBox::Ok);
    m_notice->setInformativeText(why + QStringLiteral(" Norvelle will not say this again until it restarts."));
    m_notice->setAttribute(Qt::WA_DeleteOnClose);
    // The program the clip is for keeps the keyboard, so Ctrl+V goes to it.
    m_notice->setAttribute(Qt::WA_ShowWithoutActivating);
    m_notice->setModal(false);
    m_notice->show();
}

} // namespace norvelle
