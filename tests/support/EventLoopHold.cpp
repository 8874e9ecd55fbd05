#include "support/EventLoopHold.h"

#include <algorithm>

namespace norvelle::test {

EventLoopHold::EventLoopHold()
{
    m_sinceTurn.start();
    QObject::connect(&m_turns, &QTimer::timeout, [this] { m_longestMs = std::max(m_longestMs, m_sinceTurn.restart()); });
    m_turns.start(20);
}

qint64 EventLoopHold::longestMs() const
{
    return std::max(m_longestMs, m_sinceTurn.elapsed());
}

} // namespace norvelle::test
