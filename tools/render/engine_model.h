// The model the frames show: a single-cylinder two-stroke engine, cut open by the z = 0 plane, as
// signed distance fields. The cylinder axis is y, the crank axis z; the crank radius is one unit.
#pragma once

#include "tools/render/vec3.h"

namespace scene {

constexpr double kCrankRadius = 1.0;
constexpr double kRodLength = 3.3;
constexpr double kPistonRadius = 1.1;
// The crown's height above the wrist pin.
constexpr double kCrownAbovePin = 0.70;

// The ports' edges as heights on the cylinder axis: a port is open while the crown is below its
// top. The exhaust's top is higher, so it opens first on the way down and closes last on the way
// up; both floors are level with the crown at bottom dead centre.
constexpr double kPortFloor = 3.0;
constexpr double kTransferPortTop = 3.41;
constexpr double kExhaustPortTop = 3.74;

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
  PlugShell,
  PlugShellCut,
  Insulator,
  InsulatorCut,
  Electrode,
  Exhaust,
  ExhaustCut,
  Reed,
};

struct Sample {
  double dist;
  Material material;
};

// Where the moving parts are at one crank angle (slider-crank kinematics); angle 0 is top dead
// centre.
struct Pose {
  double cosA = 1, sinA = 0;
  double wristPinY = 0;
  Vec3 crankPin;
  double rodDirX = 0, rodDirY = 1;
};

Pose poseAt(double crankAngle);

// The height of the piston crown at a pose.
inline double crownHeight(const Pose& pose) {
  return pose.wristPinY + kCrownAbovePin;
}

// The whole model at one pose.
Sample sceneDistance(const Pose& pose, Vec3 p);

// Every part lies inside this box.
constexpr Vec3 kSceneMin{-3.0, -2.4, -2.35};
constexpr Vec3 kSceneMax{3.1, 6.95, 1.2};

}  // namespace scene
