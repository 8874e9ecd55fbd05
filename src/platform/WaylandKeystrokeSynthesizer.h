#pragma once

#include "platform/KeystrokeSynthesizer.h"
#include "platform/PasteChordSender.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMessageBox;

namespace norvelle {

class WaylandConnection;

// Types the paste chord in a Wayland session. Into an X window (XWayland had the keyboard as
// the clip strip opened) through XTest, as in an X session; into a native window through the
// first way the session offers: the virtual keyboard, KWin's fake input, else the remote desktop
// portal. Where none types, the clip stays on the clipboard and the user is told, once a run,
// to paste it.
class WaylandKeystrokeSynthesizer : public QObject, public KeystrokeSynthesizing {
    Q_OBJECT
public:
    explicit WaylandKeystrokeSynthesizer(WaylandConnection* connection, QObject* parent = nullptr);
    ~WaylandKeystrokeSynthesizer() override;

    bool rememberKeyboardOwner() override;
    bool isTrusted() override;
    void prompt() override;
    void postPaste() override;

private:
    PasteChordSender* nativeSender();
    void sendNativeChord();
    void tellToPasteByHand(const QString& why);

    WaylandConnection* m_connection;
    KeystrokeSynthesizer m_xTest;
    bool m_keysGoToXWindow = true;
    bool m_portalOffered = false;
    std::unique_ptr<PasteChordSender> m_nativeSender;
    bool m_toldToPasteByHand = false;
    QPointer<QMessageBox> m_notice;
};

} // namespace norvelle
