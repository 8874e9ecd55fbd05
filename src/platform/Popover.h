#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace norvelle {

// A transient panel under a tray icon: it closes when the user clicks outside it. What is typed
// while it shows goes on to the window it was opened from, unless the keyboard is in one of its
// fields; a key that moves the keyboard elsewhere in that window closes it.
class Popover : public QWidget {
    Q_OBJECT
public:
    // Which side of its anchor the popover prefers; it takes the other when that has no room.
    enum class Edge { below,
        above };

    explicit Popover(QSize contentSize, QWidget* parent = nullptr);

    void setPreferredEdge(Edge edge) { m_edge = edge; }
    // Resizes the popover; a shown one stays on its side of the anchor.
    void setContentSize(QSize size);

    // Replaces the hosted content (the popover takes it over); null leaves it empty.
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const { return m_content; }

    // Shows the popover under `anchor` (the tray icon's screen rectangle), or at the pointer
    // when the anchor is empty; above it when there is no room below.
    void showRelativeTo(const QRect& anchor);
    // Whether the popover is showing. A popover that a click outside it closed a moment ago
    // still counts, so that the click on the tray icon that closed it does not reopen it.
    bool isShown() const;
    void performClose();
    // Puts the keyboard on the popover's first control, as when it was opened from the keyboard.
    void takeKeyboard();
    // While `companion` (a window the popover opened) shows, the popover is a plain floating
    // window, so the user can work in both; it closes with the companion and is a popover again.
    void stayOpenWhileShown(QWidget* companion);

    // Where showRelativeTo() puts a popover of `size` within `available` (the screen's free area).
    static QPoint placement(const QRect& anchor, const QPoint& pointer, QSize size, const QRect& available,
        Edge edge = Edge::below);

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    // Whether the popover is a window the window manager handles (opened over a native Wayland
    // window) rather than one out of its hands.
    bool isManaged() const;
    // Asks the window manager to activate the managed popover, as a pager does, again and again
    // until it has the keyboard or `asksLeft` runs out.
    void askForTheKeyboard(int asksLeft);
    bool focusIsInAField() const;
    // Hands a key the popover's controls left alone on to the window it came from, unless the
    // keyboard is in a field of the popover; whether it did.
    bool passToOpener(QKeyEvent* event);

    QWidget* m_content = nullptr;
    Edge m_edge = Edge::below;
    QRect m_anchor;
    bool m_closingOnRequest = false;
    bool m_switchingKind = false;
    QPointer<QWidget> m_companion;
    // The window that had the keyboard when the popover opened.
    QPointer<QWindow> m_opener;
    QElapsedTimer m_sinceOutsideDismissal;
    // A managed popover asks to be activated again once mapped, as a pager does.
    bool m_activateWhenMapped = false;
};

} // namespace norvelle
