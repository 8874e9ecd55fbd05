#include "core/ReliabilityService.h"

#include "core/OSLogAnalyticsTracker.h"
#include "platform/SharedServices.h"

namespace norvelle {

namespace {
constexpr qsizetype largeNoteCharacterLimit = 8000;
}

ReliabilityService::ReliabilityService(AnalyticsTracking& tracker)
    : tracker(tracker)
{
}

ReliabilityService& ReliabilityService::shared()
{
    return SharedServices::get<ReliabilityService>([] { return std::make_unique<ReliabilityService>(OSLogAnalyticsTracker::shared()); });
}

void ReliabilityService::reportLargeNote(qsizetype characterCount)
{
    if (characterCount > largeNoteCharacterLimit) {
        tracker.track("large_note_detected", {{"characters", QString::number(characterCount)}});
    }
}

} // namespace norvelle
