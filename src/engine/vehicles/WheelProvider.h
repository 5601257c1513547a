// Where a traffic car's CarMove finds its wheels: a component on the same object that
// implements this (the game's wheel setup), listing the wheel colliders front-left,
// front-right, then the rear ones. The first two are the steered pair.
#pragma once
#include <span>

namespace engine {

class WheelCollider;

class IWheelProvider {
public:
    virtual std::span<WheelCollider* const> wheels() = 0;

protected:
    ~IWheelProvider() = default;
};

}  // namespace engine
