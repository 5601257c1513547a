/*
 * Runs coroutines across frames from one shared scheduler. Start() takes the coroutine out of its
 * Routine and resumes it at once; a co_await on a Wait stores a WaitState in the promise, which
 * ResumeDue() later tests with IsDue() before it resumes the routine. A co_await on another
 * Routine starts that child under the caller's owner and links the two, so the child's normal end
 * resumes the parent directly. Ended and stopped routines leave byId at once, but their entries
 * stay in the list until ResumeDue() compacts it.
 */
#include "engine/time/Routine.h"

#include "engine/app/Log.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Time.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Held by unique_ptr, so the references in Resume() and the pointers in byId and runningStack stay
// valid while entries grows.
struct Entry {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;          // the routine that awaits this one with co_await, if any
    const Component* owner = nullptr;
    Routine::Handle handle;
    std::uint64_t suspendedFrame = 0;  // TimeControl::framesBegun() when it last suspended
    bool running = false;
    bool stopped = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::uint64_t, Entry*> byId;
    std::vector<Entry*> runningStack;
    std::uint64_t nextId = 1;
    bool compactNeeded = false;
};

Scheduler& sched() {
    static Scheduler s;
    return s;
}

void Finish(Entry& e) {
    Scheduler& s = sched();
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    s.byId.erase(e.id);
    e.stopped = true;
    s.compactNeeded = true;
}

void ResumeParent(std::uint64_t parentId, std::uint64_t childId);

// Runs the routine up to its next wait (or its end).
void Resume(Entry& e) {
    Scheduler& s = sched();
    e.running = true;
    s.runningStack.push_back(&e);
    e.handle.resume();
    s.runningStack.pop_back();
    e.running = false;
    // A routine stopped while it was running is destroyed here without resuming its parent; the
    // parent finds the child's id gone at its next IsDue() check.
    if (e.stopped || e.handle.done()) {
        const bool ended = !e.stopped;
        const std::uint64_t parent = e.parent, id = e.id;
        Finish(e);
        if (ended && parent) ResumeParent(parent, id);
    } else {
        // Frames begun rather than Time::frameCount(), which reads 0 both before and during the
        // first frame: a routine started before the first frame resumes in it.
        e.suspendedFrame = TimeControl::framesBegun();
    }
}

// `co_await Child()` goes on right where the child ends, in the same frame: waiting for the
// next frame would add a frame per level of nesting to every timed sequence.
void ResumeParent(std::uint64_t parentId, std::uint64_t childId) {
    Scheduler& s = sched();
    auto it = s.byId.find(parentId);
    if (it == s.byId.end()) return;
    Entry& p = *it->second;
    if (p.running || p.stopped || !p.handle) return;
    WaitState& w = p.handle.promise().wait;
    // The parent goes on only if it still waits for this very child; one that has moved on to
    // another wait is left alone.
    if (w.kind != WaitKind::Routine || w.routine != childId) return;
    w = WaitState{};
    Resume(p);
}

Entry& NewEntry(const Component* owner, Routine::Handle h) {
    Scheduler& s = sched();
    auto entry = std::make_unique<Entry>();
    entry->id = s.nextId++;
    entry->owner = owner;
    entry->handle = h;
    Entry& ref = *entry;
    s.byId[ref.id] = &ref;
    s.entries.push_back(std::move(entry));
    return ref;
}

// A wait with an empty condition or operation counts as over, so it cannot hold the routine
// forever. A child counts as over once its id has left byId, whether it ended or was stopped.
bool IsDue(const Entry& e) {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return detail::Reached(Time::time(), w.until);
        case WaitKind::RealSeconds: return detail::Reached(Time::realTime(), w.until);
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::Operation: return !w.operation || w.operation->isDone();
        case WaitKind::Routine: return sched().byId.count(w.routine) == 0;
    }
    return true;
}

}  // namespace

// Logs the error and returns, so the coroutine reaches its final suspend point and counts as
// ended; a parent waiting on it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error("a routine stopped on an error: {}", ex.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    Scheduler& s = sched();
    // The top of runningStack is the routine executing this co_await. The child takes its owner,
    // so StopAll() on that owner reaches both.
    const Entry* caller = s.runningStack.empty() ? nullptr : s.runningStack.back();
    RoutineHandle child = Routines::Start(caller ? caller->owner : nullptr, std::move(*this));
    if (!Routines::IsRunning(child)) return false;  // finished at once: go straight on
    // Linked only after the child's first run: a child that ends in that run has no parent to
    // resume, and the false return above lets the caller go on instead.
    if (caller) s.byId[child.id]->parent = caller->id;
    parent.promise().wait = WaitState{WaitKind::Routine, 0, {}, {}, child.id};
    return true;
}

detail::WaitAwaiter Wait::NextFrame() { return {WaitState{WaitKind::NextFrame, 0, {}, {}, 0}}; }
// The deadline is fixed at the call: at time 3.0, Seconds(0.5) waits until 3.5. Zero or less still
// waits for the next frame, as ResumeDue() skips routines suspended in the current one.
detail::WaitAwaiter Wait::Seconds(float seconds) {
    return {WaitState{WaitKind::Seconds, Time::time() + static_cast<double>(seconds), {}, {}, 0}};
}
detail::WaitAwaiter Wait::RealSeconds(float seconds) {
    return {WaitState{WaitKind::RealSeconds, Time::realTime() + static_cast<double>(seconds), {}, {}, 0}};
}
detail::WaitAwaiter Wait::Until(std::function<bool()> condition) {
    return {WaitState{WaitKind::Until, 0, std::move(condition), {}, 0}};
}
detail::WaitAwaiter Wait::While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}
detail::WaitAwaiter Wait::For(std::shared_ptr<AsyncOperation> operation) {
    return {WaitState{WaitKind::Operation, 0, {}, std::move(operation), 0}};
}

RoutineHandle Routines::Start(const Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    Entry& e = NewEntry(owner, h);
    RoutineHandle handle{e.id};
    Resume(e);
    return handle;
}

void Routines::Stop(RoutineHandle handle) {
    Scheduler& s = sched();
    auto it = s.byId.find(handle.id);
    if (it == s.byId.end()) return;
    Entry& e = *it->second;
    // A routine waiting on `co_await Child()` takes the child with it.
    std::uint64_t child = 0;
    // Read before Finish(), which destroys the promise that holds the child's id.
    if (!e.running && e.handle && e.handle.promise().wait.kind == WaitKind::Routine) {
        child = e.handle.promise().wait.routine;
    }
    if (e.running) {
        e.stopped = true;  // destroyed once it suspends: its frame is executing now
        s.byId.erase(e.id);
    } else {
        Finish(e);
    }
    if (child) Stop(RoutineHandle{child});
}

void Routines::StopAll(const Component* owner) {
    Scheduler& s = sched();
    for (auto& e : s.entries) {
        if (e->owner == owner && !e->stopped && s.byId.count(e->id)) Stop(RoutineHandle{e->id});
    }
}

void Routines::StopEverything() {
    Scheduler& s = sched();
    for (auto& e : s.entries) {
        if (!e->stopped && s.byId.count(e->id)) Stop(RoutineHandle{e->id});
    }
}

bool Routines::IsRunning(RoutineHandle handle) { return sched().byId.count(handle.id) != 0; }

std::size_t Routines::Count() { return sched().byId.size(); }

void Routines::ResumeDue() {
    Scheduler& s = sched();
    const std::uint64_t frame = TimeControl::framesBegun();
    // Routines started while this pass runs are appended and wait for the next frame.
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        Entry* e = s.entries[i].get();
        // A routine suspended in frame 5 is skipped while framesBegun() is 5 and can resume at 6,
        // so a parent already resumed by its child does not run again in this pass.
        if (e->stopped || e->running || !e->handle || e->suspendedFrame >= frame) continue;
        if (!IsDue(*e)) continue;
        e->handle.promise().wait = WaitState{};
        Resume(*e);
    }
    // Entries are freed only while no routine is running, because runningStack and Resume() still
    // point at them.
    if (s.compactNeeded && s.runningStack.empty()) {
        std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
        s.compactNeeded = false;
    }
}

}  // namespace engine
