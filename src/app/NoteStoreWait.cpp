#include "app/NoteStoreWait.h"

#include "platform/SystemLog.h"
#include "ui/UserNotice.h"

namespace norvelle {

NoteStoreWait::NoteStoreWait(const ObjectStoreError& error, std::function<bool()> reopen, std::function<void()> opened)
    : m_reason(error.localizedDescription())
    , m_reopen(std::move(reopen))
    , m_opened(std::move(opened))
{
    SystemLog(QStringLiteral("app")).error(QStringLiteral("Started without the notes, which cannot be opened yet: ") + m_reason);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &NoteStoreWait::retry);
    m_retry.start();
    remind();
}

NoteStoreWait::~NoteStoreWait()
{
    UserNotice::withdraw(topic);
}

void NoteStoreWait::remind()
{
    UserNotice::tell(topic, QStringLiteral("Norvelle can't open your notes yet."),
        m_reason + QStringLiteral(".\n\nAnother program may be using them. The clipboard history and the shortcuts work "
                                  "meanwhile, and Norvelle keeps trying to open your notes."));
}

void NoteStoreWait::retry()
{
    if (!m_reopen()) {
        return;
    }
    m_retry.stop();
    SystemLog(QStringLiteral("app")).notice(QStringLiteral("The notes are open"));
    UserNotice::withdraw(topic);
    // May end this object.
    m_opened();
}

} // namespace norvelle
