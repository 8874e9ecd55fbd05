#pragma once

#include "platform/SharedServices.h"

#include <QCoreApplication>

#include <memory>

namespace norvelle {

// Installs one `Filter` on the application's events, owned by the shared services: it ends with
// them, and the first call after that installs a fresh one.
template <typename Filter>
Filter& installApplicationFilter()
{
    return SharedServices::get<Filter>([] {
        auto filter = std::make_unique<Filter>();
        QCoreApplication::instance()->installEventFilter(filter.get());
        return filter;
    });
}

} // namespace norvelle
