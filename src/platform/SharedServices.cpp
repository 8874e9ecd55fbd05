#include "platform/SharedServices.h"

#include <mutex>
#include <vector>

namespace norvelle {

namespace {

struct Service {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> owned;
};

// Newest last. Recursive: making a service asks for the ones it holds.
struct Registry {
    std::recursive_mutex lock;
    std::vector<Service> services;

    void endAll()
    {
        std::lock_guard guard(lock);
        // One at a time: a service that ends may still ask for an older one.
        while (!services.empty()) {
            auto owned = std::move(services.back().owned);
            services.pop_back();
            owned.reset();
        }
    }
};

Registry& registry()
{
    // Ended by endAll() alone: at exit the display some services hold may already be gone.
    static auto* instance = new Registry;
    return *instance;
}

} // namespace

void* SharedServices::find(std::type_index type, const std::function<Owned()>& make)
{
    Registry& services = registry();
    std::lock_guard guard(services.lock);
    for (const Service& service : services.services) {
        if (service.type == type) {
            return service.owned.get();
        }
    }
    Owned made = make();
    void* service = made.get();
    services.services.push_back({type, std::move(made)});
    return service;
}

void SharedServices::endAll()
{
    registry().endAll();
}

} // namespace norvelle
