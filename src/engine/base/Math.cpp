/*
 * Supplies interpolation, angle, vector and rotation helpers on top of glm. Public angles are in
 * degrees and become radians only around the trigonometry. Overloads for different vector sizes
 * share templates, and the turning functions build on Angle, TurningAxis and AngleAxis. No state
 * is kept here: the smoothing functions store their velocity in the caller's variable. A vector
 * too short to have a direction normalizes to zero, which the rotation functions check before
 * using it.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace WendraGame::Math {

namespace {

// Shorter vectors count as having no direction. The vector forms of Approximately use the same
// length as their tolerance.
constexpr float SHORTEST_DIRECTION = 1e-5f;

template <class Vector>
Vector ClampLength(Vector vector, float maxLength) {
    const float length = glm::length(vector);
    return length > maxLength ? vector * (maxLength / length) : vector;
}

// Eases towards the target like a critically damped spring. `velocity` is both read and written,
// so the caller must keep one variable per moving value and pass it back on the next call.
template <class Vector>
Vector Damp(Vector current, Vector target, Vector& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x); // close to exp(-x)
    // Shortening the offset limits the speed: a distant target is treated as if it were only
    // maxSpeed * smoothTime away.
    const Vector offset = ClampLength(current - target, maxSpeed * smoothTime);
    const Vector push = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * push) * decay;
    const Vector next = current - offset + (offset + push) * decay;
    // The dot product is positive once the step has passed the target. Going from 0 to 10 and
    // landing on 10.5 gives 10 * 0.5, so the result snaps to 10 and the motion stops.
    if (glm::dot(target - current, next - target) > 0) {
        velocity = Vector(0);
        return target;
    }
    return next;
}

template <class Vector>
Vector Step(Vector current, Vector target, float maxDistance) {
    const float distance = glm::length(target - current);
    // The separate zero test prevents a division by zero when maxDistance is negative, which
    // otherwise moves away from the target.
    if (distance == 0 || distance <= maxDistance) return target;
    return current + (target - current) / distance * maxDistance;
}

template <class Vector>
Vector Direction(Vector vector) {
    const float length = glm::length(vector);
    return length > SHORTEST_DIRECTION ? vector / length : Vector(0);
}

Vec3 AnyPerpendicular(Vec3 direction) {
    // A nearly vertical direction is crossed with RIGHT, because its cross product with UP would
    // be close to zero.
    return glm::normalize(glm::cross(direction, std::abs(direction.y) < 0.9f ? UP : RIGHT));
}

/// The axis about which `from` turns to `to` the short way.
Vec3 TurningAxis(Vec3 from, Vec3 to) {
    const Vec3 axis = Normalized(glm::cross(Normalized(from), Normalized(to)));
    // The cross product vanishes for parallel and for opposite directions. A half turn may go
    // about any perpendicular axis, so one is picked.
    return axis != ZERO ? axis : AnyPerpendicular(Normalized(from));
}

float PositiveDegrees(double radians) {
    constexpr double ROUNDING_NOISE = 1e-4;
    const double degrees = glm::degrees(radians);
    // -90 becomes 270, but a tiny negative left by rounding becomes 0 instead of almost 360.
    return static_cast<float>(degrees < -ROUNDING_NOISE ? degrees + 360 : std::max(0.0, degrees));
}

}

Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation, so flipping `b` when the dot product is
    // negative takes the shorter way.
    return glm::normalize(a * (1 - t) + (glm::dot(a, b) < 0 ? -b : b) * t);
}

float InverseLerp(float a, float b, float value) {
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve is flat at both ends: 0.25 maps to 0.15625 and 0.5 stays 0.5.
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The target is restated as the nearest equivalent angle, so 350 to 10 eases towards 370. The
    // result can therefore leave the range 0 to 360.
    return Damp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return Step(current, target, maxDistance);
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    return Step(current, target, maxDistance);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float turn = DeltaAngle(current, target);
    return std::abs(turn) < maxDelta ? target : MoveTowards(current, current + turn, maxDelta);
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0, length);
}
float PingPong(float t, float length) {
    // With length 5, 7 repeats within 10 as 7, lies 2 from the peak, and gives 3.
    return length - std::abs(Repeat(t, length * 2) - length);
}

float DeltaAngle(float current, float target) {
    const float turn = Repeat(target - current, 360);
    // The result lies above -180 and up to 180, so an exact half turn counts as positive.
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value. The smallest normal float as a lower bound lets
    // two zeros compare as equal.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

bool Approximately(Vec2 a, Vec2 b) {
    return glm::length(a - b) < SHORTEST_DIRECTION;
}
bool Approximately(Vec3 a, Vec3 b) {
    return glm::length(a - b) < SHORTEST_DIRECTION;
}

float Round(float value) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(value);
}

double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

int RoundToInt(double value) {
    return TruncateToInt(std::nearbyint(value));
}
int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}
int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // Casting a value that does not fit is undefined, so such values, and NaN, which fails both
    // comparisons, give the smallest int. The added 1.0 lets 2147483647.5 still truncate to the
    // largest int.
    const bool fits = value > Limits::min() && value < Limits::max() + 1.0;
    return fits ? static_cast<int>(value) : Limits::min();
}

Vec2 Normalized(Vec2 vector) {
    return Direction(vector);
}
Vec3 Normalized(Vec3 vector) {
    return Direction(vector);
}
Vec2 ClampMagnitude(Vec2 vector, float maxLength) {
    return ClampLength(vector, maxLength);
}
Vec3 ClampMagnitude(Vec3 vector, float maxLength) {
    return ClampLength(vector, maxLength);
}
float SqrMagnitude(Vec2 vector) {
    return glm::dot(vector, vector);
}
float SqrMagnitude(Vec3 vector) {
    return glm::dot(vector, vector);
}

Vec3 Project(Vec3 vector, Vec3 onto) {
    const Vec3 direction = Normalized(onto);
    return direction * glm::dot(vector, direction);
}

Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal) {
    return vector - Project(vector, normal);
}

float Angle(Vec2 from, Vec2 to) {
    return Angle(Vec3(from, 0), Vec3(to, 0));
}

float Angle(Vec3 from, Vec3 to) {
    if (from == ZERO || to == ZERO) return 0;
    // atan2 needs no normalized input and stays accurate near 0 and 180 degrees, where an arc
    // cosine loses precision.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * RAD_TO_DEG;
}

float Angle(Quat from, Quat to) {
    const Quat turn = glm::conjugate(from) * to;
    // A quaternion holds half its angle, hence the factor 2. The absolute value treats both signs
    // of a rotation alike and keeps the result within 180.
    return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RAD_TO_DEG;
}

float SignedAngle(Vec2 from, Vec2 to) {
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quat Euler(Vec3 degrees) {
    const Vec3 radians = degrees * DEG_TO_RAD;
    // The rightmost factor acts first: the turn about z, then x, then y. EulerAngles relies on
    // this order to take a rotation apart.
    return glm::angleAxis(radians.y, UP) * glm::angleAxis(radians.x, RIGHT) * glm::angleAxis(radians.z, FORWARD);
}

Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

Vec3 EulerAngles(Quat rotation) {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const glm::dvec3 right = axes[0];
    const glm::dvec3 forward = axes[2];
    const double levelLength = std::hypot(forward.x, forward.z);
    const float pitch = PositiveDegrees(std::atan2(-forward.y, levelLength));
    // Looking straight up or down, y and z turn about the same axis; y takes it all.
    if (levelLength < 1e-4) return {pitch, PositiveDegrees(std::atan2(-right.z, right.x)), 0};
    return {pitch, PositiveDegrees(std::atan2(forward.x, forward.z)), PositiveDegrees(std::atan2(right.y, axes[1].y))};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == ZERO ? NO_ROTATION : glm::angleAxis(degrees * DEG_TO_RAD, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == ZERO) return NO_ROTATION;
    // Empty when `up` is parallel to `forward`; the roll is then undetermined and the shortest
    // turn from FORWARD is used.
    const Vec3 right = Normalized(glm::cross(up, forward));
    if (right == ZERO) return FromToRotation(FORWARD, forward);
    // The second axis is computed anew, so `up` need not be perpendicular to `forward`; it only
    // settles the roll.
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    if (Normalized(from) == ZERO || Normalized(to) == ZERO) return NO_ROTATION;
    return AngleAxis(Angle(from, to), TurningAxis(from, to));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}
Quat SlerpUnclamped(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    if (Normalized(a) == ZERO || Normalized(b) == ZERO) return Lerp(a, b, t);
    // Direction and length are blended separately: halfway from (2, 0, 0) to (0, 4, 0) is a vector
    // of length 3 at 45 degrees.
    return Normalized(RotateTowards(a, b, Angle(a, b) * Clamp01(t))) * Lerp(glm::length(a), glm::length(b), t);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle == 0 || angle <= maxDegrees ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

Vec3 RotateTowards(Vec3 from, Vec3 to, float maxDegrees) {
    if (Normalized(from) == ZERO || Normalized(to) == ZERO) return from;
    // The angle is capped at the full turn so the result does not pass `to`, and the length of
    // `from` is kept.
    return AngleAxis(std::min(Angle(from, to), maxDegrees), TurningAxis(from, to)) * from;
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Scaling whole columns applies the scale before the rotation; the position in the last column
    // is added after both.
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

Vec3 MultiplyPoint(const Mat4& matrix, Vec3 point) {
    const Vec4 result = matrix * Vec4(point, 1);
    // The division matters for projection matrices; for a matrix from TRS, w is 1.
    return Vec3(result) / result.w;
}

Vec3 MultiplyVector(const Mat4& matrix, Vec3 vector) {
    // A fourth component of 0 cancels the matrix's translation, so only rotation and scale act.
    return Vec3(matrix * Vec4(vector, 0));
}

}

fmt::format_context::iterator fmt::formatter<WendraGame::Vec2>::format(const WendraGame::Vec2& vector,
                                                                       fmt::format_context& context) const {
    return fmt::format_to(context.out(), "({:.2f}, {:.2f})", vector.x, vector.y);
}

fmt::format_context::iterator fmt::formatter<WendraGame::Vec3>::format(const WendraGame::Vec3& vector,
                                                                       fmt::format_context& context) const {
    return fmt::format_to(context.out(), "({:.2f}, {:.2f}, {:.2f})", vector.x, vector.y, vector.z);
}
