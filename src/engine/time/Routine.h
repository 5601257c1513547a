// Routines: work that spans frames, written as C++20 coroutines.
//
//   engine::Routine Fade(float speed) {            // take parameters by value: a reference
//       while (alpha < 1) {                        // would dangle after the first wait
//           alpha += engine::Time::delta() * speed;
//           co_await engine::Wait::NextFrame();
//       }
//   }
//   StartRoutine(Fade(0.5f));                      // from a component
//
// A started routine runs at once up to its first wait, then resumes in step 4 of the frame
// (engine/app/MainLoop.h), never twice in one frame. It stops when its component is
// destroyed or its object deactivated, or with StopRoutine / StopAllRoutines.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
class Component;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, Operation, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                             // game or real time to resume at
    std::function<bool()> condition;              // WaitKind::Until
    std::shared_ptr<AsyncOperation> operation;    // WaitKind::Operation
    std::uint64_t routine = 0;                    // WaitKind::Routine: the child's id
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives the coroutine to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // `co_await Other()` inside a routine runs the other routine to its end, then goes on.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine, for StopRoutine. Zero is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

class Wait {
public:
    static detail::WaitAwaiter NextFrame();
    // Game-time seconds (scaled); resumes in the first frame at or after the time, never in
    // the frame that started the wait.
    static detail::WaitAwaiter Seconds(float seconds);
    static detail::WaitAwaiter RealSeconds(float seconds);
    // Checked once a frame; resumes in the first frame it holds.
    static detail::WaitAwaiter Until(std::function<bool()> condition);
    static detail::WaitAwaiter While(std::function<bool()> condition);
    static detail::WaitAwaiter For(std::shared_ptr<AsyncOperation> operation);
};

// The engine's handle on all running routines.
class Routines {
public:
    static RoutineHandle Start(const Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component* owner);
    static void StopEverything();
    static bool IsRunning(RoutineHandle handle);
    static std::size_t Count();
    // Step 4 of the frame: resume every routine whose wait is over.
    static void ResumeDue();
};

}  // namespace engine
