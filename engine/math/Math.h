// Math for the engine and the game: glm types under our names, plus the world conventions.
//
// World: Y up, left-handed (x right, y up, z forward), one unit a metre, angles in degrees.
// Heading 0 faces +z and 90 faces +x. Euler angles (x, y, z) are applied z first, then x, then y,
// so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// The quaternion algebra itself is handedness-free; only the renderer converts to GL clip space.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace kv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Quat kIdentity{1, 0, 0, 0};  // w, x, y, z

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }

// Wraps an angle into [0, 360).
float Repeat360(float degrees);
// Shortest signed difference b - a in (-180, 180].
float DeltaAngle(float a, float b);
// Interpolates angles the short way round.
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float SmoothStep(float from, float to, float t);

Quat AngleAxis(float degrees, const Vec3& axis);
// Euler angles in degrees, applied z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// The inverse of Euler, each angle in [0, 360).
Vec3 ToEuler(const Quat& q);
// A rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation with t clamped to [0, 1], always the short way.
Quat Slerp(const Quat& a, const Quat& b, float t);
// The normalised straight blend (not spherical) with t clamped to [0, 1], always the short way.
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Angle in degrees between two directions.
float Angle(const Vec3& a, const Vec3& b);

float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& v);  // zero stays zero
bool ApproximatelyEqual(float a, float b, float epsilon = 1e-5f);

}  // namespace kv
