// Engine-internal list of calls to run after a delay (Component::CallLater and friends).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

class ScheduledCalls {
public:
    static void Add(Component* owner, float delay, float interval, std::string operation, std::function<void()> call);
    static bool Has(const Component* owner, std::string_view operation);
    // An empty operation name cancels every call of the owner.
    static void Cancel(const Component* owner, std::string_view operation);
    static void RunDue();
    static void Clear();
};

}  // namespace engine
