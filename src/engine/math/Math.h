// Vectors, quaternions, matrices and colours, with the helpers the game uses everywhere.
//
// Frame: metres, seconds, degrees. The world is left-handed with y up: facing +z, +x lies
// to the right. A positive angle about +y turns +z toward +x (a right turn), about +x it
// tips +z down toward -y (nose down), about +z it turns +x toward +y (bank to the left).
// Quaternions and matrices use glm's arithmetic on these coordinates unchanged; only the
// renderer converts to GL's right-handed clip space.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Quat = glm::quat;  // w, x, y, z; identity is Quat(1, 0, 0, 0)
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Linear RGBA, 0..1 per channel.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0..255 channel values, as colours are usually written down.
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    Vec4 vec() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace Axis

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// Interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
// Interpolation without clamping t.
float LerpUnclamped(float a, float b, float t);
// Degrees; goes the shortest way round (350 → 10 passes 0), t clamped.
float LerpAngle(float a, float b, float t);
// Steps `current` toward `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Degrees; same as MoveTowards but the shortest way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b);
// a modulo 360 into 0..360.
float Repeat360(float degrees);
// Inverse of Lerp: where v lies between a and b, clamped to 0..1 (0 when a == b).
float InverseLerp(float a, float b, float v);

// Unsigned angle between two directions in degrees, 0..180 (0 for a zero vector).
float Angle(const Vec3& from, const Vec3& to);
// Angle from `from` to `to` in degrees, -180..180, positive when the turn about `axis` is the
// frame's positive turn (about +y: from +z toward +x).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as it
// can be; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::Up);
// Spherical interpolation, t clamped, the short way.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation, t clamped, the short way.
Quat Lerp(const Quat& a, const Quat& b, float t);
// Steps a toward b by at most maxDegrees.
Quat RotateTowards(const Quat& a, const Quat& b, float maxDegrees);
// Angle between two rotations in degrees, 0..180.
float Angle(const Quat& a, const Quat& b);

// Euler angles in degrees (x, y, z). The rotation turns about z first, then x, then y, each
// about the fixed world axes: q = Ry * Rx * Rz. Headings are the y angle, pitch the x angle,
// bank the z angle.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Reads a rotation back as Euler angles, each in 0..360. At x = ±90 (gimbal lock) the z
// angle reads 0 and y carries the whole turn.
Vec3 EulerAngles(const Quat& q);

Vec3 Normalized(const Vec3& v);  // zero stays zero
float Magnitude(const Vec3& v);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace engine
