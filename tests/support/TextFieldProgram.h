#pragma once

#include <QProcess>
#include <QString>

namespace norvelle::test {

// A headless compositor's seat starts without a keyboard, and a window opened then does not take
// up one added later: this puts a virtual keyboard on the seat (where it has none) before any
// window opens, as every desktop's seat has one. Types Shift+Insert into no window.
void giveTheSeatAKeyboard();

// The other program of a paste in a Wayland session: this same test executable started again
// as a window with one text field, a native Wayland one or an X one on Xwayland. The compositor
// gives the new window the keyboard; what the field holds is read back from a file it writes.
class TextFieldProgram {
public:
    enum class Display { wayland,
        xwayland };

    TextFieldProgram(const QString& folder, Display display);
    ~TextFieldProgram();

    // Whether the field's window has the keyboard now.
    bool hasKeyboard() const;
    QString text() const;

private:
    QString m_textFile;
    QProcess m_process;
};

} // namespace norvelle::test
