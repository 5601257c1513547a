/*
 * Keeps a list of delayed and repeating calls, each tied to an owner component, and runs those
 * whose game time has come. Cancelling only marks an entry; RunDue sweeps the marked ones out
 * after its pass, so indices hold while running calls add or cancel others.
 */
#include "engine/scene/ScheduledCalls.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Call {
    const Component* owner = nullptr;
    double due = 0;           // game time
    float interval = 0;       // 0: once
    std::string operation;    // or `call`
    std::function<void()> call;
    bool cancelled = false;
};

struct CallList {
    std::vector<Call> calls;
    // Depth of RunDue passes in progress, since a call may itself lead to RunDue.
    int running = 0;
};

CallList& list() {
    static CallList l;
    return l;
}

void RunOperation(const Component* owner, const std::string& name) {
    // Add received the owner as non-const, so casting the const away is valid.
    auto* c = const_cast<Component*>(owner);
    const TypeInfo* type = c->type();
    const OperationInfo* op = type ? type->operation(name) : nullptr;
    if (!op || op->arg != ArgKind::None) return;  // a name the component does not answer to
    op->call(type->Self(c), OpArg{});
}

}  // namespace

void ScheduledCalls::Add(Component* owner, float delay, float interval, std::string operation,
                         std::function<void()> call) {
    Call c;
    c.owner = owner;
    c.due = Time::time() + std::max(0.0f, delay);
    // A negative interval becomes 0, which means the call runs once.
    c.interval = std::max(0.0f, interval);
    c.operation = std::move(operation);
    c.call = std::move(call);
    list().calls.push_back(std::move(c));
}

bool ScheduledCalls::Has(const Component* owner, std::string_view operation) {
    for (const Call& c : list().calls) {
        // An empty name matches whatever the owner has scheduled, function calls included.
        if (!c.cancelled && c.owner == owner && (operation.empty() || c.operation == operation)) return true;
    }
    return false;
}

void ScheduledCalls::Cancel(const Component* owner, std::string_view operation) {
    for (Call& c : list().calls) {
        if (c.owner == owner && (operation.empty() || c.operation == operation)) c.cancelled = true;
    }
}

void ScheduledCalls::RunDue() {
    CallList& l = list();
    ++l.running;
    const double now = Time::time();
    // Calls added while this runs are appended and checked from the next frame on.
    const std::size_t n = l.calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (l.calls[i].cancelled || !detail::Reached(now, l.calls[i].due)) continue;
        Call call = l.calls[i];  // copy: the call may add to the list
        if (call.interval > 0) {
            // Counts from the due time, not from now, so late frames do not shift the rhythm: due
            // 2.0, interval 0.5, run at 2.1 gives 2.5. Done before the call, so a cancel made
            // inside it holds.
            l.calls[i].due += call.interval;
        } else {
            l.calls[i].cancelled = true;
        }
        if (!Object::IsAlive(call.owner)) continue;
        if (call.call) {
            call.call();
        } else {
            RunOperation(call.owner, call.operation);
        }
    }
    --l.running;
    // Only the outermost pass erases; a nested one would shift the entries under the outer loop's
    // index.
    if (l.running == 0) std::erase_if(l.calls, [](const Call& c) { return c.cancelled; });
}

void ScheduledCalls::Clear() { list().calls.clear(); }

}  // namespace engine
