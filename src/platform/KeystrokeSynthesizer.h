#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMessageBox;

namespace norvelle {

// Types the platform's paste chord into whatever window has the keyboard.
class KeystrokeSynthesizing {
public:
    virtual ~KeystrokeSynthesizing() = default;
    // Called as the clip strip opens, while the program the user came from still has the
    // keyboard. False when that program has no X window: no X window is to be activated for it.
    virtual bool rememberKeyboardOwner() { return true; }
    // Whether keystrokes can be synthesised at all.
    virtual bool isTrusted() = 0;
    // Tells the user what is missing for pasting to work.
    virtual void prompt() = 0;
    // Sends one paste keystroke.
    virtual void postPaste() = 0;
};

// Through the XTest extension of the X display. The paste chord is Shift+Insert: toolkits,
// browsers and terminals alike paste the clipboard with it. The chord waits (up to 2 s) for the
// user to let go of the modifier keys still held from the hot key, so they do not join it.
class KeystrokeSynthesizer : public QObject, public KeystrokeSynthesizing {
    Q_OBJECT
public:
    // On the X display the application runs on (none when it runs elsewhere).
    explicit KeystrokeSynthesizer(QObject* parent = nullptr);
    ~KeystrokeSynthesizer() override;

    bool isTrusted() override;
    void prompt() override;
    void postPaste() override;

    // Whether any Shift, Control, Alt or Super key is down right now.
    bool modifiersHeld() const;

    // Replaces the notice given when the keymap has no Shift or Insert key to type the chord
    // with (a typing tool may leave such a keymap behind); `why` says so.
    void setTellNothingTyped(std::function<void(const QString& why)> tell) { m_tellNothingTyped = std::move(tell); }

private:
    void showNotice(const QString& why);
    void waitForReleasedModifiers(int attemptsLeft);
    void sendChord();
    void releaseChord();
    void refreshKeymap() const;

    void* m_display = nullptr;
    // The keyboard extension's event type on this connection; -1 without it.
    int m_xkbEventType = -1;
    // The keys the chord holds down (0: none), released by the same codes whatever the keymap
    // has become meanwhile.
    unsigned m_heldShift = 0;
    unsigned m_heldInsert = 0;
    std::function<void(const QString& why)> m_tellNothingTyped;
    QPointer<QMessageBox> m_notice;
};

} // namespace norvelle
