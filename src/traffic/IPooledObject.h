// What a pooled instance does when the pool hands it out and when it gives itself back.
// The traffic cars' AI driver (CarAIController) is the one implementation.
#pragma once

namespace Kavra {

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    // The instance has just been handed out and placed.
    virtual void OnRequestedFromPool() = 0;
    // The instance gives itself back to the pool (ObjectPooler::ReturnToPool).
    virtual void DiscardToPool() = 0;
};

}  // namespace Kavra
