#pragma once

#include <functional>
#include <memory>
#include <typeindex>

namespace norvelle {

// The one owner of the process's shared services (the note store, the sign-in session and the
// services over them). Each is made on first use and kept until endAll(), which ends them newest
// first, so none outlives a service it holds. The program ends them before its application
// goes; the test main after every test, so the next test starts in its own home with nothing
// left behind.
//
//     PersistenceController& PersistenceController::shared()
//     {
//         return SharedServices::get<PersistenceController>(
//             [] { return std::make_unique<PersistenceController>(false, launchLockWaitMs); });
//     }
class SharedServices {
public:
    template <typename Service, typename Make>
    static Service& get(Make make)
    {
        return *static_cast<Service*>(find(typeid(Service), [&make] {
            return Owned(make().release(), [](void* service) { delete static_cast<Service*>(service); });
        }));
    }

    // Ends every service, newest first.
    static void endAll();

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    // The service of `type`, made by `make` when there is none; `make` may ask for others.
    static void* find(std::type_index type, const std::function<Owned()>& make);
};

} // namespace norvelle
