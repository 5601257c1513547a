// Placement of a GameObject: parent, ordered children, and local position / rotation /
// scale relative to the parent. World values are derived and cached.
// Positions in metres, angles in degrees, in the world frame of engine/math/Math.h.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    // Moves under `parent` (null: to the root of the object's scene). With
    // `keepWorldPlacement` the world position, rotation and scale stay as they were;
    // without it the local values stay and the world placement follows the new parent.
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    // A descendant by a slash-separated path of names ("Body/Door/Pivot"); inactive ones too.
    Transform* Find(std::string_view path) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(Euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Axis::Forward; }
    Vec3 right() const { return rotation() * Axis::Right; }
    Vec3 up() const { return rotation() * Axis::Up; }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;

    void Translate(const Vec3& offset, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Turns so forward points at `target`, with up as close to `worldUp` as it can be.
    void LookAt(const Vec3& target, const Vec3& worldUp = Axis::Up);
    void LookAt(const Transform& target, const Vec3& worldUp = Axis::Up) { LookAt(target.position(), worldUp); }

    Vec3 TransformPoint(const Vec3& local) const;          // with scale
    Vec3 TransformDirection(const Vec3& local) const;      // rotation only
    Vec3 TransformVector(const Vec3& local) const;         // rotation and scale
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    // Grows whenever the world placement of this transform changes (its own or an
    // ancestor's move); physics compares it to notice moved colliders.
    std::uint32_t version() const { return version_; }
    // Grows whenever the placement of a transform that carries a collider or a body changes
    // (its own move or an ancestor's), or any object's layer: physics skips its walk over
    // every collider when nothing changed since the last one. Moves of transforms physics
    // never saw (wheel meshes, lamps, UI) do not count, so they do not make the next query
    // walk the whole world.
    static std::uint64_t placementChanges() { return placementChanges_; }
    static void NotePlacementChange() { ++placementChanges_; }
    // Physics calls this for every transform it attaches a collider or a body to; from then
    // on the transform's moves count in placementChanges (for the rest of its life: a stale
    // mark costs one walk, a missing one a collider left where it was).
    void MarkPhysicsTracked() { physicsTracked_ = true; }

protected:
    bool ticks() const override { return false; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Lifecycle;
    friend class Cloner;
    friend class SceneReader;
    void MarkDirty();
    void AttachChild(Transform* child, int index = -1);
    void DetachChild(Transform* child);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
    bool physicsTracked_ = false;
    static inline std::uint64_t placementChanges_ = 0;
};

}  // namespace engine
