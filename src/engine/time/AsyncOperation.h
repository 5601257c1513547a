// Work that finishes in a later frame (scene loads and unloads). A routine can wait for it:
// co_await engine::Wait::For(op).
#pragma once
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_; }   // 0..1
    bool isDone() const { return done_; }
    // Runs when the operation is done (at once if it already is).
    void OnDone(std::function<void()> callback);

    void SetProgress(float progress);
    void Finish();

private:
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
