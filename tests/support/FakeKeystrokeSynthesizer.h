#pragma once

#include "platform/KeystrokeSynthesizer.h"

#include <functional>

namespace norvelle::test {

// Records paste keystrokes and notices instead of sending them.
class FakeKeystrokeSynthesizer : public KeystrokeSynthesizing {
public:
    bool rememberKeyboardOwner() override { return keyboardOwnerIsXWindow; }
    bool isTrusted() override { return trusted; }
    void prompt() override { ++prompts; }
    void postPaste() override
    {
        ++pastes;
        if (onPaste) {
            onPaste();
        }
    }

    // False as in a Wayland session where a native window had the keyboard.
    bool keyboardOwnerIsXWindow = true;
    bool trusted = true;
    int prompts = 0;
    int pastes = 0;
    std::function<void()> onPaste;
};

} // namespace norvelle::test
