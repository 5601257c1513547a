// The root of everything a scene file or a field can refer to: game objects, their
// components and assets (materials, textures, sounds, templates).
#pragma once
#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run, never reused.
    std::uint64_t instanceId() const { return id_; }

    // True while the object exists (an object destroyed with Destroy lives until the end of the
    // frame). Fields that refer to a destroyed object are set to null by the engine, so code that
    // keeps its references in reflected fields sees null rather than a dangling pointer.
    static bool IsAlive(const Object* object);

protected:
    friend class ObjectRegistry;
    friend class Lifecycle;
    bool pendingDestroy_ = false;

private:
    std::uint64_t id_;
};

}  // namespace engine
