#pragma once

#include <QProcess>
#include <QString>

namespace norvelle::test {

// A headless compositor's seat starts without a keyboard, and a window opened then does not take
// up one added later: this puts a virtual keyboard on the seat (where it has none) before any
// window opens, as every desktop's seat has one. Types Shift+Insert into no window.
void giveTheSeatAKeyboard();

// The other program of a paste into a native Wayland window: this same test executable started
// again on Qt's wayland platform, a window with one text field. The compositor gives the new
// window the keyboard; what the field holds is read back from a file it writes.
class WaylandTextField {
public:
    explicit WaylandTextField(const QString& folder);
    ~WaylandTextField();

    // Whether the field's window has the keyboard now.
    bool hasKeyboard() const;
    QString text() const;

private:
    QString m_textFile;
    QProcess m_process;
};

} // namespace norvelle::test
