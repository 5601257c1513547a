/*
 * Holds the progress of work that spans frames and runs the waiting callbacks when it finishes.
 */
#include "engine/time/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::OnDone(std::function<void()> callback) {
    if (done_) {
        callback();
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void AsyncOperation::SetProgress(float progress) { progress_ = std::clamp(progress, progress_, 1.0f); }

void AsyncOperation::Finish() {
    if (done_) return;
    progress_ = 1.0f;
    // Set before the callbacks run, so an OnDone() made inside one runs at once.
    done_ = true;
    auto callbacks = std::move(callbacks_);
    for (auto& cb : callbacks) cb();
}

}  // namespace engine
