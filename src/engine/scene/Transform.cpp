/*
 * Local position, rotation and scale are what a transform stores, and the world matrix is worked
 * out from them on demand. Changes to placement end in MarkDirty, which flags the transform and
 * its descendants, and localToWorld rebuilds a flagged matrix the next time it is read. Setters
 * that take world values first convert them into the parent's space. SetParent keeps the parent
 * pointer, the child or root lists and the scene pointers in step, then reports the change to
 * Lifecycle.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Goes down one level per name and takes the first child that matches, without turning back. If
// two children are called "Body" and only the second has a "Door", "Body/Door" gives null. Empty
// parts are skipped, so "Body//Door" equals "Body/Door".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        at = next;
    }
    // A path without names, such as "" or "/", never leaves this transform and counts as not
    // found.
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A root has no parent list, so its place is counted in the scene's roots; without a scene the
// answer is 0.
int Transform::siblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        int i = 0;
        for (GameObject* r : s->roots()) {
            if (&r->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts places after this child is taken out. With A, B, C, moving A to 1 gives B,
    // A, C, and 9 is clamped to 2, which gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Keeps the rule localToWorld relies on: below a dirty transform everything is dirty too, so a
// clean one can return its matrix without looking at its ancestors.
void Transform::MarkDirty() {
    // Descendants are walked even when already dirty: each of them counts the change.
    ++version_;
    if (physicsTracked_) ++placementChanges_;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = TRS(localPosition_, localRotation_, localScale_);
        // The recursion climbs only as far as the nearest clean ancestor and leaves each matrix on
        // the way cached.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

// Multiplies the local rotations up to the root rather than reading the matrix, where scale is
// mixed in. The result is not cached, so the cost grows with depth.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Takes the rotation out of the world matrix and reads the diagonal; any skew is dropped. A child
// turned 90 degrees about z under a parent scaled (2, 1, 1) reads (1, 2, 1).
Vec3 Transform::lossyScale() const {
    const Mat4& m = localToWorld();
    Mat3 r = glm::mat3_cast(glm::inverse(rotation()));
    Mat3 s = r * Mat3(m);
    return {s[0][0], s[1][1], s[2][2]};
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p;
    MarkDirty();
}

void Transform::setRotation(const Quat& q) {
    // Undoes the parent's rotation first: with the parent at 90 degrees and 120 wanted about the
    // same axis, the local rotation becomes 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    setRotation(q);
    setPosition(p);
}

void Transform::Translate(const Vec3& offset, Space space) {
    // The offset is turned but not scaled in Self space, so its length is in world units whatever
    // the object's scale.
    setPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left, about the world's axes.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation
    // stays.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(LookRotation(d, worldUp));
}

// In the matrix versions, w = 1 lets the translation act on points and w = 0 leaves it out for
// vectors.
Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::TransformVector(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 0.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
Vec3 Transform::InverseTransformVector(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 0.0f)); }

// Changes only the list; the caller sets the child's parent pointer. The default -1 appends, as
// does an index past the end.
void Transform::AttachChild(Transform* child, int index) {
    if (index < 0 || index > childCount()) {
        children_.push_back(child);
    } else {
        children_.insert(children_.begin() + index, child);
    }
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    GameObject& self = gameObject();
    Vec3 worldPos{};
    Quat worldRot{};
    Vec3 worldScale{};
    // Must be read before the links change, since these values are computed through the old
    // parent.
    if (keepWorldPlacement) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    // Leave the old place.
    if (parent_) {
        parent_->DetachChild(this);
    } else if (Scene* s = self.scene_) {
        std::erase(s->roots_, &self);
    }
    parent_ = parent;
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene* newScene = parent ? parent->gameObject().scene_ : self.scene_;
    if (parent) {
        parent->AttachChild(this);
    } else if (newScene) {
        newScene->roots_.push_back(&self);
    }
    if (newScene != self.scene_) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject().scene_ = newScene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (keepWorldPlacement) {
        if (parent) {
            Vec3 ps = parent->lossyScale();
            // An axis on which the parent's scale is zero gets local scale 0 instead of a division
            // by zero. Otherwise world scale 3 under a parent of 2 gives 1.5.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
        localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * worldRot : worldRot);
        MarkDirty();
        localPosition_ = parent ? Vec3(parent->worldToLocal() * Vec4(worldPos, 1.0f)) : worldPos;
    }
    MarkDirty();
    // Comes last, so that Lifecycle sees the finished links, scene and placement.
    Lifecycle::ActivationChanged(self);
}

}  // namespace engine
