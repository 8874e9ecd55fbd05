#pragma once

#include "platform/SharedServices.h"

#include <memory>

namespace norvelle {

// The one `Filter` the program's style (NorvelleStyle) puts on the widgets it polishes, owned by
// the shared services: it ends with them, and the first call after that makes a fresh one.
template <typename Filter>
Filter& widgetFilter()
{
    return SharedServices::get<Filter>([] { return std::make_unique<Filter>(); });
}

} // namespace norvelle
