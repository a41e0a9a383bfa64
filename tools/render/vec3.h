// Vector maths for the frame renderer: three-component vectors and a few scalar helpers.
#pragma once

#include <algorithm>
#include <cmath>

namespace scene {

constexpr double kPi = 3.14159265358979323846;

struct Vec3 {
  double x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  friend double length(Vec3 a) { return std::sqrt(dot(a, a)); }
  // Divides by the length, so a zero vector gives infinities or NaN; callers must pass a non-zero
  // vector.
  friend Vec3 normalize(Vec3 a) { return a * (1.0 / length(a)); }
  // Mirrors d about the plane with normal n, which must be unit length: d = (1, -1, 0), n = (0, 1,
  // 0) gives (1, 1, 0).
  friend Vec3 reflect(Vec3 d, Vec3 n) { return d - n * (2.0 * dot(d, n)); }
  friend Vec3 mix(Vec3 a, Vec3 b, double t) { return a * (1.0 - t) + b * t; }
  friend Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// t = 0 gives a, t = 1 gives b; t outside [0, 1] extrapolates.
inline double mix(double a, double b, double t) {
  return a * (1.0 - t) + b * t;
}
inline double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
inline double length2(double a, double b) {
  return std::sqrt(a * a + b * b);
}

// Equal edges divide by zero. With edges 0 and 2, v = 1 gives t = 0.5 and returns 0.5.
inline double smoothstep(double edge0, double edge1, double v) {
  double t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace scene
