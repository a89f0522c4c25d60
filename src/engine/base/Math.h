#pragma once

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace WendraGame {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An upright rectangle; (x, y) is its corner with the lowest coordinates.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }

    /// The low edges are inside, the high edges are not.
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;
    /// The shared area; of size zero when there is none.
    Rect Intersection(const Rect& other) const;
    /// Adds to `into` what of this rectangle lies outside `hole`: the rows below and above it, all across, and beside
    /// it in its rows; this rectangle itself when they share no area.
    void AddOutside(const Rect& hole, std::vector<Rect>& into) const;

    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin{0, 0, 0};
    /// Of unit length.
    Vec3 direction{0, 0, 1};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A box along the axes.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }

    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }

    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const;
    /// How far along the ray it enters the box; 0 when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// The smallest upright box around this one after the transform.
    Bounds Transformed(const Mat4& matrix) const;

    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    /// Adds `amount` to the size along every axis.
    void Expand(float amount) { size += Vec3(amount); }

    bool operator==(const Bounds&) const = default;
};

/// The points p for which dot(normal, p) + distance is zero.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    static Plane Through(Vec3 normal, Vec3 point);

    /// Positive on the side the normal points to.
    float DistanceTo(Vec3 point) const { return glm::dot(normal, point) + distance; }
    /// How far along the ray the plane lies; nothing when it is behind the ray or parallel to it.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// Single-precision maths. Axes are left-handed (y up, z forward) and angles are in degrees.
namespace Math {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG_TO_RAD = PI / 180;
inline constexpr float RAD_TO_DEG = 180 / PI;
inline constexpr float INFINITE = std::numeric_limits<float>::infinity();

inline constexpr Vec3 ZERO{0, 0, 0};
inline constexpr Vec3 ONE{1, 1, 1};
inline constexpr Vec3 UP{0, 1, 0};
inline constexpr Vec3 DOWN{0, -1, 0};
inline constexpr Vec3 LEFT{-1, 0, 0};
inline constexpr Vec3 RIGHT{1, 0, 0};
inline constexpr Vec3 FORWARD{0, 0, 1};
inline constexpr Vec3 BACK{0, 0, -1};
inline constexpr Quat NO_ROTATION{1, 0, 0, 0};

/// Unlike std::clamp, safe when `min` exceeds `max`: `min` is tested first. Not-a-number passes through.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// 1 for zero and above, else -1.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec4 Lerp(Vec4 a, Vec4 b, float t);
Quat Lerp(Quat a, Quat b, float t);

/// Where `value` lies between `a` and `b`, from 0 to 1; 0 when they are equal.
float InverseLerp(float a, float b, float value);
/// Like Lerp, easing in and out.
float SmoothStep(float from, float to, float t);

/// Follows `target` like a critically damped spring and never overshoots. A step of zero changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITE);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITE);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITE);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = INFINITE);

float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Wraps `t` into [0, length], also when it is negative.
float Repeat(float t, float length);
/// Goes from 0 to `length` and back as `t` grows.
float PingPong(float t, float length);
/// The shortest turn from one angle to the other, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);

bool Approximately(float a, float b);
/// Whether the points are less than 0.00001 apart.
bool Approximately(Vec2 a, Vec2 b);
bool Approximately(Vec3 a, Vec3 b);

/// Halves go to the even neighbour.
float Round(float value);
double Round(double value, int decimals = 0);
/// The conversions to int give the lowest int for not-a-number and for values out of range.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int TruncateToInt(double value);

/// Zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);
Vec2 ClampMagnitude(Vec2 vector, float maxLength);
Vec3 ClampMagnitude(Vec3 vector, float maxLength);
float SqrMagnitude(Vec2 vector);
float SqrMagnitude(Vec3 vector);
Vec3 Project(Vec3 vector, Vec3 onto);
Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal);

/// From 0 to 180; 0 when either vector is zero.
float Angle(Vec2 from, Vec2 to);
float Angle(Vec3 from, Vec3 to);
float Angle(Quat from, Quat to);
/// Positive counter-clockwise.
float SignedAngle(Vec2 from, Vec2 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

/// Turns about z, then x, then y.
Quat Euler(Vec3 degrees);
Quat Euler(float x, float y, float z);
/// The inverse of Euler, each angle in [0, 360).
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// Points z along `forward` with y as near `up` as it can be. No rotation for a zero `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = UP);
Quat FromToRotation(Vec3 from, Vec3 to);

/// Takes the short way; `t` is clamped.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
/// Turns the direction evenly and interpolates the length.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Turns `from` towards the direction of `to` and keeps its length.
Vec3 RotateTowards(Vec3 from, Vec3 to, float maxDegrees);

/// Scales, then rotates, then translates.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
Vec3 MultiplyPoint(const Mat4& matrix, Vec3 point);
Vec3 MultiplyVector(const Mat4& matrix, Vec3 vector);

}

}

template <>
struct fmt::formatter<WendraGame::Vec2> : fmt::formatter<fmt::string_view> {
    fmt::format_context::iterator format(const WendraGame::Vec2& vector, fmt::format_context& context) const;
};

template <>
struct fmt::formatter<WendraGame::Vec3> : fmt::formatter<fmt::string_view> {
    fmt::format_context::iterator format(const WendraGame::Vec3& vector, fmt::format_context& context) const;
};
