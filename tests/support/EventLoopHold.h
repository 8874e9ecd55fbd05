#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace norvelle::test {

// The longest the event loop has gone without turning since this was made: what a user waits,
// at the most, for a key or a click to be answered.
class EventLoopHold {
public:
    EventLoopHold();
    qint64 longestMs() const;

private:
    QElapsedTimer m_sinceTurn;
    qint64 m_longestMs = 0;
    QTimer m_turns;
};

} // namespace norvelle::test
