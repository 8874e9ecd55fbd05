#include "core/LocalAutomationHooks.h"

#include "core/OSLogAnalyticsTracker.h"
#include "platform/SharedServices.h"

namespace norvelle {

AutomationHooking& LocalAutomationHooks::shared()
{
    return SharedServices::get<LocalAutomationHooks>([] { return std::make_unique<LocalAutomationHooks>(); });
}

void LocalAutomationHooks::trigger(const QString& event, const AutomationPayload& payload)
{
    OSLogAnalyticsTracker::shared().track("automation_hook_triggered",
        {{"event", event}, {"payloadCount", QString::number(payload.size())}});
}

} // namespace norvelle
