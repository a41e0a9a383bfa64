// Renders the 18 animation frames, a ray-marched cut-away of a single-cylinder crank assembly,
// and the pictures the icons are made from: the same scene seen through square parts of frame 0's
// view, transparent wherever no ray meets the model.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// clang-format off
#include <cstdio>  // jpeglib.h uses FILE and size_t without including their headers
#include <jpeglib.h>
// clang-format on
#include <png.h>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kFrameCount = 18;
constexpr int kJpegQuality = 93;
constexpr double kPi = 3.14159265358979323846;

// Mechanism dimensions, in scene units (the crank radius is one unit).
constexpr double kCrankRadius = 1.0;
constexpr double kRodLength = 3.3;
constexpr double kPistonRadius = 1.1;

// ---------------------------------------------------------------- vector maths

struct Vec3 {
  double x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  friend double length(Vec3 a) { return std::sqrt(dot(a, a)); }
  friend Vec3 normalize(Vec3 a) { return a * (1.0 / length(a)); }
  friend Vec3 reflect(Vec3 d, Vec3 n) { return d - n * (2.0 * dot(d, n)); }
  friend Vec3 mix(Vec3 a, Vec3 b, double t) { return a * (1.0 - t) + b * t; }
  friend Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

double mix(double a, double b, double t) {
  return a * (1.0 - t) + b * t;
}
double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}
double length2(double a, double b) {
  return std::sqrt(a * a + b * b);
}

double smoothstep(double edge0, double edge1, double v) {
  double t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0 - 2.0 * t);
}

// ---------------------------------------------------------------- distance-field building blocks

// A 2-D shape (signed distance d2) swept along a third axis over |along| <= half.
double extrude(double d2, double along, double half) {
  double wx = d2;
  double wy = std::abs(along) - half;
  return std::min(std::max(wx, wy), 0.0) + length2(std::max(wx, 0.0), std::max(wy, 0.0));
}

double box2(double x, double y, double halfX, double halfY) {
  double dx = std::abs(x) - halfX;
  double dy = std::abs(y) - halfY;
  return std::min(std::max(dx, dy), 0.0) + length2(std::max(dx, 0.0), std::max(dy, 0.0));
}

double roundBox2(double x, double y, double halfX, double halfY, double radius) {
  return box2(x, y, halfX - radius, halfY - radius) - radius;
}

double box3(Vec3 p, Vec3 half) {
  Vec3 d{std::abs(p.x) - half.x, std::abs(p.y) - half.y, std::abs(p.z) - half.z};
  Vec3 outside{std::max(d.x, 0.0), std::max(d.y, 0.0), std::max(d.z, 0.0)};
  return length(outside) + std::min(std::max(d.x, std::max(d.y, d.z)), 0.0);
}

double hexagon2(double x, double y, double apothem) {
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

double smoothUnion(double a, double b, double k) {
  double h = clamp01(0.5 + 0.5 * (b - a) / k);
  return mix(b, a, h) - k * h * (1.0 - h);
}

double subtract(double from, double cutter) {
  return std::max(from, -cutter);
}

// ---------------------------------------------------------------- scene

enum class Material : unsigned char {
  Nothing,
  Block,
  BlockCut,
  Liner,
  LinerCut,
  Bearing,
  Piston,
  PistonCut,
  Ring,
  Pin,
  Rod,
  RodBearing,
  Crank,
  Journal,
};

struct Sample {
  double dist;
  Material material;
};

Sample closer(Sample a, Sample b) {
  return b.dist < a.dist ? b : a;
}

// Removes material on the positive side of a cutting field; what the cut exposes gets its own look.
Sample cutAway(Sample solid, double cutter, Material exposed) {
  return cutter > solid.dist ? Sample{cutter, exposed} : solid;
}

// Where the moving parts are at one crank angle (slider-crank kinematics).
struct Pose {
  double cosA = 1, sinA = 0;
  double wristPinY = 0;
  Vec3 crankPin;
  double rodDirX = 0, rodDirY = 1;
};

Pose poseAt(double crankAngle) {
  Pose pose;
  pose.cosA = std::cos(crankAngle);
  pose.sinA = std::sin(crankAngle);
  double r = kCrankRadius;
  double rise = std::sqrt(kRodLength * kRodLength - r * r * pose.sinA * pose.sinA);
  pose.wristPinY = r * pose.cosA + rise;
  pose.crankPin = {r * pose.sinA, r * pose.cosA, 0.0};
  pose.rodDirX = -r * pose.sinA / kRodLength;
  pose.rodDirY = rise / kRodLength;
  return pose;
}

// Thirteen square fins, 0.3 apart, around the barrel and head (one fin shape, repeated in y).
double coolingFins(Vec3 p) {
  constexpr double firstFin = 2.0, pitch = 0.3;
  constexpr int finCount = 13;
  double index = std::clamp(std::round((p.y - firstFin) / pitch), 0.0, finCount - 1.0);
  double outline = roundBox2(p.x, p.z, 1.95, 1.95, 0.55);
  return extrude(outline, p.y - (firstFin + index * pitch), 0.05);
}

// Cast crankcase, finned barrel and head, cut open by the z = 0 plane.
Sample blockDistance(Vec3 p, double best) {
  double bound = box3(p - Vec3{0, 1.7, -1.0}, {2.55, 4.15, 1.05});
  if (bound > best) return {bound, Material::Nothing};

  double aroundBore = length2(p.x, p.z);
  double aroundCrank = length2(p.x, p.y);
  double crankcase = extrude(aroundCrank - 1.95, p.z + 0.5, 1.25) - 0.1;
  double barrel = extrude(aroundBore - 1.32, p.y - 2.86, 2.76) - 0.1;
  double base = extrude(roundBox2(p.x, p.y + 2.15, 2.5, 0.18, 0.06), p.z + 0.5, 1.3) - 0.05;
  double solid = smoothUnion(crankcase, barrel, 0.35);
  solid = smoothUnion(solid, base, 0.25);
  solid = std::min(solid, coolingFins(p));

  double crankChamber = std::max(aroundCrank - 1.75, -1.6 - p.z);
  double bore = std::max(std::max(aroundBore - 1.26, p.y - 5.12), -p.y);
  double combustionDome = std::max(length(p - Vec3{0, 3.48, 0}) - 1.97, 5.0 - p.y);
  solid = subtract(solid, std::min(crankChamber, std::min(bore, combustionDome)));

  double bearingBoss = extrude(aroundCrank - 0.8, p.z + 1.5, 0.12) - 0.03;
  solid = std::min(solid, bearingBoss);
  solid = subtract(solid, aroundCrank - 0.5);
  return cutAway({solid, Material::Block}, p.z, Material::BlockCut);
}

// Iron sleeve pressed into the barrel, cut open with the block.
Sample linerDistance(Vec3 p) {
  double wall = std::abs(length2(p.x, p.z) - 1.19) - 0.07;
  double liner = std::max(wall, std::abs(p.y - 3.235) - 1.885);
  return cutAway({liner, Material::Liner}, p.z, Material::LinerCut);
}

// Bronze bush of the main bearing in the rear crankcase wall.
Sample mainBearingDistance(Vec3 p) {
  double wall = std::abs(length2(p.x, p.y) - 0.45) - 0.05;
  return {std::max(wall, std::abs(p.z + 1.62) - 0.28), Material::Bearing};
}

struct RingGroove {
  double height, halfWidth;
};
constexpr RingGroove kRingGrooves[] = {{0.56, 0.03}, {0.43, 0.03}, {0.28, 0.045}};

// Piston with three ring grooves, its front-right quarter cut away to show pin and small end.
Sample pistonDistance(const Pose& pose, Vec3 p, double best) {
  Vec3 q{p.x, p.y - pose.wristPinY, p.z};
  double bound = box3(q - Vec3{0, -0.05, 0}, {1.12, 0.77, 1.12});
  if (bound > best) return {bound, Material::Nothing};

  double radial = length2(q.x, q.z);
  double body = extrude(radial - (kPistonRadius - 0.04), q.y + 0.05, 0.71) - 0.04;
  double hollow = extrude(radial - 0.88, q.y + 0.3, 0.72);
  double pinBosses = std::max(extrude(length2(q.x, q.y) - 0.37, q.z, 1.0), 0.23 - std::abs(q.z));
  double shell = std::min(subtract(body, hollow), std::max(pinBosses, body));
  shell = subtract(shell, length2(q.x, q.y) - 0.24);

  Sample piston{shell, Material::Piston};
  for (const RingGroove& groove : kRingGrooves) {
    double across = std::abs(q.y - groove.height);
    piston.dist =
        subtract(piston.dist, std::max(across - groove.halfWidth, kPistonRadius - 0.08 - radial));
    double ring =
        std::max(across - (groove.halfWidth - 0.01),
                 std::max(radial - (kPistonRadius - 0.02), kPistonRadius - 0.07 - radial));
    piston = closer(piston, {ring, Material::Ring});
  }
  return cutAway(piston, std::min(q.x, q.z), Material::PistonCut);
}

// Hollow gudgeon pin joining piston and connecting rod.
Sample wristPinDistance(const Pose& pose, Vec3 p) {
  double tube = std::abs(length2(p.x, p.y - pose.wristPinY) - 0.185) - 0.055;
  return {std::max(tube, std::abs(p.z) - 1.0), Material::Pin};
}

// I-section connecting rod, with a bolted cap and bronze shell at the big end.
Sample rodDistance(const Pose& pose, Vec3 p, double best) {
  Vec3 d = p - pose.crankPin;
  // Rod-fixed frame: `along` runs from 0 at the big end to kRodLength at the small end.
  double along = d.x * pose.rodDirX + d.y * pose.rodDirY;
  double across = -d.x * pose.rodDirY + d.y * pose.rodDirX;
  double bound =
      box3({along - 0.5 * (kRodLength - 0.3), across, d.z}, {0.5 * kRodLength + 0.65, 0.7, 0.25});
  if (bound > best) return {bound, Material::Nothing};

  double beamHalfWidth = mix(0.27, 0.17, clamp01(along / kRodLength));
  double beam = extrude(std::max(std::abs(across) - beamHalfWidth,
                                 std::abs(along - 0.5 * kRodLength) - 0.5 * kRodLength),
                        d.z, 0.15);
  double bigEndOutline =
      std::min(length2(along, across) - 0.56, roundBox2(along + 0.02, across, 0.2, 0.6, 0.08));
  double bigEnd = extrude(bigEndOutline + 0.03, d.z, 0.19) - 0.03;
  double smallEnd = extrude(length2(along - kRodLength, across) - 0.33, d.z, 0.16) - 0.03;
  double rod = smoothUnion(smoothUnion(beam, bigEnd, 0.15), smallEnd, 0.12);

  double channel = std::max(roundBox2(along - 0.5 * kRodLength - 0.05, across,
                                      0.5 * kRodLength - 0.62, beamHalfWidth - 0.075, 0.05),
                            0.075 - std::abs(d.z));
  rod = subtract(rod, channel);
  rod = subtract(rod, length2(along, across) - 0.37);
  rod = subtract(rod, length2(along - kRodLength, across) - 0.24);
  double capSplitLine = std::max(std::abs(along + 0.02) - 0.012, 0.4 - length2(along, across));
  rod = subtract(rod, capSplitLine);

  Sample result{rod, Material::Rod};
  for (double side : {-0.44, 0.44}) {
    double boltHead = extrude(hexagon2(across - side, d.z, 0.09), along + 0.27, 0.07) - 0.01;
    result = closer(result, {boltHead, Material::Rod});
  }
  double shell = extrude(std::abs(length2(along, across) - 0.345) - 0.025, d.z, 0.2);
  return closer(result, {shell, Material::RodBearing});
}

// Overhung crankshaft: main journal behind one counterweighted web, crank pin and nut in front.
Sample crankDistance(const Pose& pose, Vec3 p, double best) {
  double bound = std::max(length2(p.x, p.y) - 1.6, std::abs(p.z + 0.95) - 1.45);
  if (bound > best) return {bound, Material::Nothing};

  double x = p.x * pose.cosA - p.y * pose.sinA;  // crank-fixed frame: pin at (0, kCrankRadius)
  double y = p.x * pose.sinA + p.y * pose.cosA;
  double pinY = y - kCrankRadius;

  double hub = length2(x, y) - 0.68;
  double arm = std::max(std::abs(x) - 0.5, std::abs(y - 0.5 * kCrankRadius) - 0.5 * kCrankRadius);
  double pinBoss = length2(x, pinY) - 0.52;
  double counterweight = std::max(length2(x, y) - 1.3, y + 0.15);
  double webOutline =
      smoothUnion(smoothUnion(std::min(hub, pinBoss), arm, 0.1), counterweight, 0.25);
  double web = extrude(webOutline + 0.08, p.z + 0.54, 0.1) - 0.08;

  double crankPin = extrude(length2(x, pinY) - 0.32, p.z + 0.04, 0.34);
  double nut = extrude(hexagon2(x, pinY, 0.25), p.z - 0.3, 0.07) - 0.015;
  double journal = extrude(length2(x, y) - 0.4, p.z + 1.5, 0.8);

  Sample crank{web, Material::Crank};
  crank = closer(crank, {nut, Material::Crank});
  crank = closer(crank, {std::min(crankPin, journal), Material::Journal});
  return crank;
}

// Each part first measures a cheap bounding shape and skips its detail when that is already
// farther away than the nearest part found so far.
Sample sceneDistance(const Pose& pose, Vec3 p) {
  Sample s = crankDistance(pose, p, 1e9);
  s = closer(s, rodDistance(pose, p, s.dist));
  s = closer(s, pistonDistance(pose, p, s.dist));
  s = closer(s, wristPinDistance(pose, p));
  s = closer(s, blockDistance(p, s.dist));
  s = closer(s, linerDistance(p));
  s = closer(s, mainBearingDistance(p));
  return s;
}

// ---------------------------------------------------------------- camera, lights, materials

struct Ray {
  Vec3 origin, dir;
};

// Whole assembly fits in this box; rays that miss it are background.
constexpr Vec3 kSceneMin{-2.6, -2.4, -2.35};
constexpr Vec3 kSceneMax{2.6, 5.85, 1.2};

bool clipToScene(const Ray& ray, double& tNear, double& tFar) {
  tNear = 0.0;
  tFar = 1e9;
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.dir.x, ray.dir.y, ray.dir.z};
  const double lo[3] = {kSceneMin.x, kSceneMin.y, kSceneMin.z};
  const double hi[3] = {kSceneMax.x, kSceneMax.y, kSceneMax.z};
  for (int axis = 0; axis < 3; ++axis) {
    double inv = 1.0 / d[axis];
    double t0 = (lo[axis] - o[axis]) * inv;
    double t1 = (hi[axis] - o[axis]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
  }
  return tNear < tFar;
}

struct Camera {
  Vec3 position, forward, right, up;
};

// Vertical field of view of 24.5 degrees.
const double kTanHalfFov = std::tan(0.5 * 24.5 * kPi / 180.0);

// Three-quarter view from the front right, slightly above, looking into the cut.
Camera makeCamera() {
  const double yaw = 30.0 * kPi / 180.0, pitch = 14.0 * kPi / 180.0, distance = 22.0;
  Vec3 target{0.25, 1.58, -0.5};
  Vec3 offset{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  Camera cam;
  cam.position = target + offset * distance;
  cam.forward = normalize(target - cam.position);
  cam.right = normalize(cross(cam.forward, {0, 1, 0}));
  cam.up = cross(cam.right, cam.forward);
  return cam;
}

Ray primaryRay(const Camera& cam, double px, double py) {
  double sx = (2.0 * px - kWidth) / kHeight * kTanHalfFov;
  double sy = (kHeight - 2.0 * py) / kHeight * kTanHalfFov;
  return {cam.position, normalize(cam.forward + cam.right * sx + cam.up * sy)};
}

const Vec3 kKeyDir = normalize(Vec3{-0.55, 0.72, 0.45});
const Vec3 kKeyColor{2.8, 2.55, 2.2};
const Vec3 kFillDir = normalize(Vec3{0.85, 0.15, 0.5});
const Vec3 kFillColor{0.3, 0.42, 0.62};
const Vec3 kRimDir = normalize(Vec3{0.6, 0.45, -0.65});
const Vec3 kRimColor{0.9, 0.95, 1.05};
// A big reflector behind the camera, so that flat faces towards the viewer catch some light.
const Vec3 kFrontPanelDir = normalize(Vec3{-0.45, 0.1, 0.9});

struct Look {
  Vec3 albedo;
  double metal;
  double roughness;
};

// Anti-aliased section hatching: darkens thin diagonal lines across a cut face.
double hatch(double u, double spacing, double footprint) {
  double phase = u / spacing - std::floor(u / spacing);
  double toLine = std::min(phase, 1.0 - phase) * spacing;
  return 1.0 - 0.45 * (1.0 - smoothstep(0.012, 0.012 + footprint, toLine));
}

Look lookOf(Material m, Vec3 p, Vec3 n, double footprint) {
  bool onSideCut = std::abs(n.x) > std::abs(n.z);  // the piston's x = 0 section plane
  double sectionU = onSideCut ? p.z + p.y : p.x + p.y;
  switch (m) {
    case Material::Block:
      return {{0.25, 0.26, 0.28}, 0.2, 0.65};
    case Material::BlockCut:
      return {Vec3{0.64, 0.60, 0.55} * hatch(p.x + p.y, 0.16, footprint), 0.0, 0.6};
    case Material::Liner:
      return {{0.30, 0.30, 0.32}, 0.8, 0.35};
    case Material::LinerCut:
      return {Vec3{0.52, 0.52, 0.55} * hatch(p.x - p.y, 0.09, footprint), 0.0, 0.6};
    case Material::Bearing:
      return {{0.85, 0.55, 0.28}, 1.0, 0.3};
    case Material::Piston:
      return {{0.88, 0.88, 0.86}, 1.0, 0.28};
    case Material::PistonCut:
      return {Vec3{0.92, 0.90, 0.85} * hatch(sectionU, 0.11, footprint), 0.0, 0.5};
    case Material::Ring:
      return {{0.36, 0.36, 0.38}, 1.0, 0.3};
    case Material::Pin:
      return {{0.80, 0.81, 0.83}, 1.0, 0.15};
    case Material::Rod:
      return {{0.58, 0.61, 0.66}, 1.0, 0.32};
    case Material::RodBearing:
      return {{0.85, 0.55, 0.28}, 1.0, 0.25};
    case Material::Crank:
      return {{0.30, 0.30, 0.32}, 1.0, 0.35};
    case Material::Journal:
      return {{0.75, 0.76, 0.78}, 1.0, 0.15};
    case Material::Nothing:
      break;
  }
  return {{0, 0, 0}, 0.0, 1.0};
}

// The studio seen in reflections: dim floor, soft ceiling, a big soft box behind the key light,
// a strip light on the right and the front reflector. Rougher surfaces see it more blurred.
Vec3 studio(Vec3 d, double roughness) {
  double blur = 0.1 + roughness;
  double ceiling = 0.4 * smoothstep(-0.3 - 0.4 * blur, 1.0, d.y);
  double floorBounce = 0.12 * smoothstep(0.0, 0.6 + blur, -d.y);
  double softBox =
      4.0 * smoothstep(0.8 - 0.3 * blur, 0.93, dot(d, kKeyDir)) / (1.0 + 2.0 * roughness);
  double strip = 2.0 * smoothstep(0.55 - 0.3 * blur, 0.75, d.x) *
                 smoothstep(-0.5 - 0.3 * blur, 0.0, d.y) / (1.0 + roughness);
  double frontPanel =
      0.7 * smoothstep(0.55 - 0.3 * blur, 0.9, dot(d, kFrontPanelDir)) * smoothstep(-0.6, 0.5, d.y);
  return Vec3{0.04, 0.04, 0.045} + Vec3{0.9, 0.95, 1.0} * ceiling +
         Vec3{1.0, 0.9, 0.8} * floorBounce + Vec3{1.0, 0.97, 0.92} * softBox +
         Vec3{0.85, 0.9, 1.0} * strip + Vec3{0.95, 0.95, 1.0} * frontPanel;
}

Vec3 fresnel(Vec3 f0, double cosine) {
  double w = std::pow(1.0 - clamp01(cosine), 5.0);
  return f0 + (Vec3{1, 1, 1} - f0) * w;
}

// ---------------------------------------------------------------- tracing and shading

struct Hit {
  bool found = false;
  double t = 0;
  Vec3 point;
  Material material = Material::Nothing;
};

Hit march(const Pose& pose, const Ray& ray) {
  Hit hit;
  double t, tFar;
  if (!clipToScene(ray, t, tFar)) return hit;
  for (int step = 0; step < 256 && t < tFar; ++step) {
    Vec3 p = ray.origin + ray.dir * t;
    Sample s = sceneDistance(pose, p);
    if (s.dist < 0.0003 * t) {
      hit = {true, t, p, s.material};
      return hit;
    }
    t += s.dist;
  }
  return hit;
}

Vec3 normalAt(const Pose& pose, Vec3 p) {
  const double e = 0.0015;
  const Vec3 k1{1, -1, -1}, k2{-1, -1, 1}, k3{-1, 1, -1}, k4{1, 1, 1};
  Vec3 n = k1 * sceneDistance(pose, p + k1 * e).dist + k2 * sceneDistance(pose, p + k2 * e).dist +
           k3 * sceneDistance(pose, p + k3 * e).dist + k4 * sceneDistance(pose, p + k4 * e).dist;
  return normalize(n);
}

// Penumbra estimate from how closely a ray towards the light grazes other geometry.
double softShadow(const Pose& pose, Vec3 origin, Vec3 dir) {
  double tNear, tFar;
  if (!clipToScene({origin, dir}, tNear, tFar)) return 1.0;
  double t = 0.02;
  double light = 1.0;
  for (int step = 0; step < 80 && t < tFar; ++step) {
    double h = sceneDistance(pose, origin + dir * t).dist;
    light = std::min(light, 8.0 * h / t);
    if (light < 0.001) return 0.0;
    t += std::clamp(h, 0.01, 0.3);
  }
  return smoothstep(0.0, 1.0, light);
}

double ambientOcclusion(const Pose& pose, Vec3 p, Vec3 n) {
  double occlusion = 0.0, weight = 1.0;
  for (int i = 1; i <= 5; ++i) {
    double h = 0.03 + 0.12 * i;
    occlusion += (h - sceneDistance(pose, p + n * h).dist) * weight;
    weight *= 0.6;
  }
  return clamp01(1.0 - 1.2 * occlusion);
}

Vec3 lightContribution(const Look& look, Vec3 n, Vec3 v, Vec3 l, Vec3 color, double visibility) {
  double nDotL = dot(n, l);
  if (nDotL <= 0.0 || visibility <= 0.0) return {0, 0, 0};
  Vec3 h = normalize(l + v);
  double alpha = std::max(look.roughness * look.roughness, 0.002);
  double shininess = 2.0 / (alpha * alpha) - 2.0;
  double specular = (shininess + 8.0) / (8.0 * kPi) * std::pow(std::max(dot(n, h), 0.0), shininess);
  Vec3 f0 = mix(Vec3{0.04, 0.04, 0.04}, look.albedo, look.metal);
  Vec3 diffuse = look.albedo * ((1.0 - look.metal) / kPi);
  return (diffuse + fresnel(f0, dot(h, v)) * specular) * color * (nDotL * visibility);
}

// pixelScale is the size of an output pixel in pixels of the frames.
Vec3 shade(const Pose& pose, const Ray& ray, const Hit& hit, double pixelScale) {
  Vec3 n = normalAt(pose, hit.point);
  Vec3 v = -ray.dir;
  double footprint = hit.t * 2.0 * kTanHalfFov / kHeight * pixelScale;  // pixel size at the hit
  Look look = lookOf(hit.material, hit.point, n, footprint);
  Vec3 lifted = hit.point + n * 0.004;
  double ao = ambientOcclusion(pose, hit.point, n);

  Vec3 color{0, 0, 0};
  if (dot(n, kKeyDir) > 0.0) {
    color = color +
            lightContribution(look, n, v, kKeyDir, kKeyColor, softShadow(pose, lifted, kKeyDir));
  }
  color = color + lightContribution(look, n, v, kFillDir, kFillColor, ao);
  color = color + lightContribution(look, n, v, kRimDir, kRimColor, ao * ao);

  Vec3 f0 = mix(Vec3{0.04, 0.04, 0.04}, look.albedo, look.metal);
  double nDotV = std::max(dot(n, v), 0.0);
  Vec3 ambient = look.albedo * ((1.0 - look.metal) * 0.12 * ao);
  Vec3 mirrored = reflect(ray.dir, n);
  // Where a reflection would show another part rather than the studio, dim it.
  double openToStudio = mix(0.3, 1.0, softShadow(pose, lifted, mirrored));
  Vec3 reflection = studio(mirrored, look.roughness) * fresnel(f0, nDotV) * (ao * openToStudio);
  return color + ambient + reflection;
}

constexpr double kExposure = 1.2;

// Filmic curve keeping black at exactly zero.
Vec3 toneMap(Vec3 c) {
  auto curve = [](double x) {
    return clamp01(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14));
  };
  return {curve(c.x), curve(c.y), curve(c.z)};
}

struct PixelSample {
  Vec3 color;
  Material material;
};

// A square or whole part of the frames' view: output pixel (x, y) looks where the frames' pixel
// (left + x × scale, top + y × scale) does.
struct View {
  int width = kWidth;
  int height = kHeight;
  double left = 0;
  double top = 0;
  double scale = 1;
};

PixelSample renderSample(const Pose& pose, const Camera& cam, const View& view, double x,
                         double y) {
  Ray ray = primaryRay(cam, view.left + x * view.scale, view.top + y * view.scale);
  Hit hit = march(pose, ray);
  if (!hit.found) return {{0, 0, 0}, Material::Nothing};
  return {toneMap(shade(pose, ray, hit, view.scale) * kExposure), hit.material};
}

// ---------------------------------------------------------------- image

double luma(Vec3 c) {
  return 0.2126 * c.x + 0.7152 * c.y + 0.0722 * c.z;
}

struct Image {
  int width, height;
  std::vector<PixelSample> pixels = std::vector<PixelSample>(static_cast<size_t>(width * height));
  PixelSample& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  const PixelSample& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Runs rowJob(y) for every row, rows interleaved over all hardware threads.
template <typename RowJob>
void forEachRowInParallel(int height, RowJob rowJob) {
  unsigned workerCount = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < workerCount; ++w) {
    workers.emplace_back([&, w] {
      for (int y = static_cast<int>(w); y < height; y += static_cast<int>(workerCount)) rowJob(y);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

bool isEdge(const Image& image, int x, int y) {
  const PixelSample& centre = image.at(x, y);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
      const PixelSample& other = image.at(nx, ny);
      if (other.material != centre.material) return true;
      if (std::abs(luma(other.color) - luma(centre.color)) > 0.06) return true;
    }
  }
  return false;
}

// A rendered pixel: its colour, and how much of it the model covers (0 where no ray met it).
struct Covered {
  Vec3 color;
  double coverage;
};

// One sample per pixel, then a 3 x 3 grid on pixels that sit on an edge or a sharp change.
std::vector<Covered> render(const Pose& pose, const Camera& cam, const View& view) {
  Image first{view.width, view.height};
  forEachRowInParallel(view.height, [&](int y) {
    for (int x = 0; x < view.width; ++x)
      first.at(x, y) = renderSample(pose, cam, view, x + 0.5, y + 0.5);
  });

  std::vector<Covered> result(static_cast<size_t>(view.width * view.height));
  forEachRowInParallel(view.height, [&](int y) {
    for (int x = 0; x < view.width; ++x) {
      const PixelSample& centre = first.at(x, y);
      Vec3 sum = centre.color;
      double hits = centre.material == Material::Nothing ? 0 : 1;
      double samples = 1;
      if (isEdge(first, x, y)) {
        for (int sy = -1; sy <= 1; ++sy) {
          for (int sx = -1; sx <= 1; ++sx) {
            if (sx == 0 && sy == 0) continue;
            const PixelSample sample =
                renderSample(pose, cam, view, x + 0.5 + sx / 3.0, y + 0.5 + sy / 3.0);
            sum = sum + sample.color;
            hits += sample.material == Material::Nothing ? 0 : 1;
          }
        }
        samples = 9;
      }
      result[static_cast<size_t>(y * view.width + x)] = {sum * (1.0 / samples), hits / samples};
    }
  });
  return result;
}

unsigned char toSrgbByte(double linear) {
  double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  return static_cast<unsigned char>(std::lround(255.0 * clamp01(v)));
}

void writeJpeg(const std::filesystem::path& path, const std::vector<Covered>& linear) {
  std::vector<unsigned char> rgb;
  rgb.reserve(linear.size() * 3);
  for (const Covered& pixel : linear) {
    rgb.push_back(toSrgbByte(pixel.color.x));
    rgb.push_back(toSrgbByte(pixel.color.y));
    rgb.push_back(toSrgbByte(pixel.color.z));
  }

  FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  cinfo.optimize_coding = TRUE;
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = 100;
  cinfo.Y_density = 100;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * kWidth * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

// An RGBA PNG: where the model covers a pixel only in part, its colour is the model's (the
// background's black taken out) and its alpha the part covered.
void writePng(const std::filesystem::path& path, const std::vector<Covered>& linear, int side) {
  std::vector<unsigned char> rgba;
  rgba.reserve(linear.size() * 4);
  for (const Covered& pixel : linear) {
    const Vec3 own = pixel.coverage > 0 ? pixel.color * (1.0 / pixel.coverage) : Vec3{};
    rgba.push_back(toSrgbByte(own.x));
    rgba.push_back(toSrgbByte(own.y));
    rgba.push_back(toSrgbByte(own.z));
    rgba.push_back(static_cast<unsigned char>(std::lround(255.0 * pixel.coverage)));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(side);
  png.height = static_cast<png_uint_32>(side);
  png.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&png, path.string().c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + png.message);
  }
}

// The pictures the icons are made from: the whole engine for the large sizes, and a tighter
// square on the cylinder and the crank for the small ones, whose fins would otherwise blur.
struct IconPicture {
  const char* name;
  int side;     // output pixels
  double left;  // the square, in pixels of frame 0
  double top;
  double extent;
};
constexpr IconPicture kIconPictures[] = {{"icon-large.png", 512, 70, 4, 376},
                                         {"icon-small.png", 128, 145, 20, 220}};

std::string frameFileName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%02d.jpg", k);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: render_frames <frames-dir> <icons-dir>\n";
    return 2;
  }
  try {
    const std::filesystem::path framesDir = argv[1], iconsDir = argv[2];
    std::filesystem::create_directories(framesDir);
    std::filesystem::create_directories(iconsDir);
    Camera cam = makeCamera();
    for (int k = 0; k < kFrameCount; ++k) {
      // Frame k shows the crank at k x 20 degrees, so the 18 frames close one revolution.
      Pose pose = poseAt(k * 2.0 * kPi / kFrameCount);
      writeJpeg(framesDir / frameFileName(k), render(pose, cam, View{}));
      std::cout << frameFileName(k) << '\n';
    }
    for (const IconPicture& icon : kIconPictures) {
      const View view{icon.side, icon.side, icon.left, icon.top, icon.extent / icon.side};
      writePng(iconsDir / icon.name, render(poseAt(0), cam, view), icon.side);
      std::cout << icon.name << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << "render_frames: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
