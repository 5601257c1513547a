#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}

float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float Magnitude(const Vec3& v) { return glm::length(v); }

Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0);
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // atan2 of sine against cosine: acos of a cosine near 1 keeps only a few digits in float,
    // which reads small angles as 0 and a direction against itself as 0.02 degrees.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = Normalized(axis);
    if (n == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDegToRad, n);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalized(forward);
    if (z == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward along up: pick any right vector perpendicular to forward.
        x = glm::cross(std::fabs(z.y) < 0.99f ? Axis::Up : Axis::Right, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);  // columns: the rotated axes
    return glm::normalize(glm::quat_cast(m));
}

static Quat ShortWay(const Quat& a, const Quat& b) { return glm::dot(a, b) < 0 ? -b : b; }

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, ShortWay(a, b), Clamp01(t)));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    Quat c = ShortWay(a, b);
    t = Clamp01(t);
    return glm::normalize(Quat(a.w + (c.w - a.w) * t, a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t,
                               a.z + (c.z - a.z) * t));
}

float Angle(const Quat& a, const Quat& b) {
    // From the rotation between the two, half-angle sine against cosine (see Angle above).
    Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * kRadToDeg;
}

Quat RotateTowards(const Quat& a, const Quat& b, float maxDegrees) {
    float angle = Angle(a, b);
    if (angle <= maxDegrees || angle == 0.0f) return b;
    return Slerp(a, b, maxDegrees / angle);
}

Quat Euler(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * kDegToRad, Axis::Right);
    Quat qy = glm::angleAxis(degrees.y * kDegToRad, Axis::Up);
    Quat qz = glm::angleAxis(degrees.z * kDegToRad, Axis::Forward);
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& qIn) {
    // With R = Ry(y) Rx(x) Rz(z): m[2][1] (row 1, column 2) = -sin x; the third column gives
    // y from (sin y cos x, cos y cos x), the second row gives z from (sin z cos x, cos z cos x).
    Mat3 m = glm::mat3_cast(glm::normalize(qIn));
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is determined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {Repeat360(x * kRadToDeg), Repeat360(y * kRadToDeg), Repeat360(z * kRadToDeg)};
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < 1e-15f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace engine
