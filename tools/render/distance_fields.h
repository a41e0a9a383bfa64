// Signed-distance building blocks for the frame renderer's model: negative inside, positive
// outside, never more than the true distance.
#pragma once

#include "tools/render/vec3.h"

namespace scene {

// A 2-D shape (signed distance d2) swept along a third axis over |along| <= half.
inline double extrude(double d2, double along, double half) {
  double wx = d2;
  double wy = std::abs(along) - half;
  return std::min(std::max(wx, wy), 0.0) + length2(std::max(wx, 0.0), std::max(wy, 0.0));
}

inline double box2(double x, double y, double halfX, double halfY) {
  double dx = std::abs(x) - halfX;
  double dy = std::abs(y) - halfY;
  return std::min(std::max(dx, dy), 0.0) + length2(std::max(dx, 0.0), std::max(dy, 0.0));
}

inline double roundBox2(double x, double y, double halfX, double halfY, double radius) {
  return box2(x, y, halfX - radius, halfY - radius) - radius;
}

inline double box3(Vec3 p, Vec3 half) {
  Vec3 d{std::abs(p.x) - half.x, std::abs(p.y) - half.y, std::abs(p.z) - half.z};
  Vec3 outside{std::max(d.x, 0.0), std::max(d.y, 0.0), std::max(d.z, 0.0)};
  return length(outside) + std::min(std::max(d.x, std::max(d.y, d.z)), 0.0);
}

inline double hexagon2(double x, double y, double apothem) {
  const double kx = -0.866025404, ky = 0.5, kz = 0.577350269;
  x = std::abs(x);
  y = std::abs(y);
  double fold = 2.0 * std::min(kx * x + ky * y, 0.0);
  x -= fold * kx;
  y -= fold * ky;
  x -= std::clamp(x, -kz * apothem, kz * apothem);
  y -= apothem;
  return length2(x, y) * (y < 0.0 ? -1.0 : 1.0);
}

inline double smoothUnion(double a, double b, double k) {
  double h = clamp01(0.5 + 0.5 * (b - a) / k);
  return mix(b, a, h) - k * h * (1.0 - h);
}

inline double subtract(double from, double cutter) {
  return std::max(from, -cutter);
}

}  // namespace scene
