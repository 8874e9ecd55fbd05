#include "ui/UserNotice.h"

#include "ui/AccessibleAlert.h"
#include "ui/NoticePlacement.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace norvelle {

namespace {

QHash<QString, QPointer<QMessageBox>>& openBoxes()
{
    static QHash<QString, QPointer<QMessageBox>> boxes;
    return boxes;
}

// The box of `topic`, made anew when the one open belongs to another window than `owner`.
QMessageBox& boxFor(const QString& topic, const QString& text, const QString& details, QWidget* owner = nullptr)
{
    QPointer<QMessageBox>& box = openBoxes()[topic];
    if (box && box->parentWidget() != owner) {
        delete box.data();
    }
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Norvelle"), text, QMessageBox::Ok, owner);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        // Its words are what a screen reader says as it shows, beside the window the user types
        // in: a box that does not take the keyboard would otherwise be heard only by its title.
        if (auto* words = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            AccessibleAlert::mark(*words);
        }
    }
    box->setText(text);
    box->setInformativeText(details);
    return *box;
}

// The frame the window manager puts around a box not yet shown, at most.
constexpr QMargins unshownFramePx(8, 40, 8, 8);

// Moves the box off the window the user types in, when it is on it or not yet shown.
void keepClearOfTheActiveWindow(QMessageBox& box)
{
    const QWidget* typing = QApplication::activeWindow();
    if (!typing || typing == &box) {
        return;
    }
    // Qt can hold a frame narrower than the window itself, measured before the window manager
    // took the window in: the window's own area is kept clear whatever that frame says.
    const QRect keepClear = typing->frameGeometry().united(typing->geometry());
    QRect frame = box.frameGeometry();
    if (!box.isVisible()) {
        box.adjustSize();
        frame = QRect(QPoint(), box.size()).marginsAdded(unshownFramePx);
    } else if (!frame.intersects(keepClear)) {
        return;
    }
    const QScreen* screen = typing->screen();
    box.move(noticeOrigin(keepClear, frame.size(), screen->availableGeometry()));
}

// While the box is open it stays in front of the notes (floating tool windows) the user clicks,
// and keeps the keyboard its own window would take back: that window takes no input until the
// box is answered.
class BoxStaysInFront : public QObject {
public:
    BoxStaysInFront(QWidget& window, QMessageBox& box)
        : QObject(&box)
        , m_window(window)
        , m_box(box)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate || watched == &m_box || !m_box.isVisible()) {
            return false;
        }
        if (watched == &m_window) {
            QMetaObject::invokeMethod(&m_box, &QWidget::activateWindow, Qt::QueuedConnection);
        } else if (auto* window = qobject_cast<QWidget*>(watched); window && window->windowType() == Qt::Tool) {
            QMetaObject::invokeMethod(&m_box, &QWidget::raise, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
    QMessageBox& m_box;
};

} // namespace

void UserNotice::warn(const QString& topic, const QString& text, const QString& details)
{
    QMessageBox& box = boxFor(topic, text, details);
    box.show();
    box.raise();
    box.activateWindow();
}

void UserNotice::tell(const QString& topic, const QString& text, const QString& details)
{
    QMessageBox& box = boxFor(topic, text, details);
    // The window manager neither gives it the focus when it appears nor when it is clicked.
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    keepClearOfTheActiveWindow(box);
    box.show();
    box.raise();
}

void UserNotice::answer(QWidget& asker, const QString& topic, const QString& text, const QString& details)
{
    QWidget* window = asker.window();
    const bool shown = showing(topic) && showing(topic)->parentWidget() == window;
    // Its window's own dialog, which the window manager keeps above it (in the notes' layer, as
    // every dialog of the program is).
    QMessageBox& box = boxFor(topic, text, details, window);
    box.setWindowModality(Qt::WindowModal);
    if (!shown) {
        keepClearOfTheActiveWindow(box);
        new BoxStaysInFront(*window, box);
        // Only once the box is gone: a request made as it closes can reach the window manager
        // while it still hands the keyboard of the window to its dialog, and then gets lost.
        QObject::connect(&box, &QObject::destroyed, &asker, [&asker] {
            asker.window()->activateWindow();
            asker.setFocus(Qt::OtherFocusReason);
        });
    }
    box.show();
    box.raise();
    box.activateWindow();
}

void UserNotice::withdraw(const QString& topic)
{
    if (QMessageBox* box = showing(topic)) {
        box->close();
    }
}

QMessageBox* UserNotice::showing(const QString& topic)
{
    return openBoxes().value(topic).data();
}

} // namespace norvelle
