#include "ui/CloseOnEscape.h"

#include <QKeyEvent>
#include <QWidget>

namespace norvelle {

namespace {

class EscapeCloser : public QObject {
public:
    EscapeCloser(QWidget& area, std::function<void()> close)
        : QObject(&area)
        , m_close(std::move(close))
    {
        area.installEventFilter(this);
    }

protected:
    // A key press reaches the area itself only when the focused control passed it on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            return false;
        }
        event->accept();
        m_close();
        return true;
    }

private:
    std::function<void()> m_close;
};

} // namespace

void closeOnEscape(QWidget& area, std::function<void()> close)
{
    new EscapeCloser(area, std::move(close));
}

} // namespace norvelle
