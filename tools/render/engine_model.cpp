// The engine's parts as distance fields: cast block with ports, liner, bearings, piston, pin, rod,
// crankshaft, spark plug, exhaust stub and reed valve.
#include "tools/render/engine_model.h"

#include "tools/render/distance_fields.h"

namespace scene {

namespace {

Sample closer(Sample a, Sample b) {
  return b.dist < a.dist ? b : a;
}

// Removes material on the positive side of a cutting field; what the cut exposes gets its own look.
Sample cutAway(Sample solid, double cutter, Material exposed) {
  return cutter > solid.dist ? Sample{cutter, exposed} : solid;
}

// Thirteen square fins, 0.3 apart, around the barrel and head (one fin shape, repeated in y).
double coolingFins(Vec3 p) {
  constexpr double firstFin = 2.0, pitch = 0.3;
  constexpr int finCount = 13;
  double index = std::clamp(std::round((p.y - firstFin) / pitch), 0.0, finCount - 1.0);
  double outline = roundBox2(p.x, p.z, 1.95, 1.95, 0.55);
  return extrude(outline, p.y - (firstFin + index * pitch), 0.05);
}

// ---------------------------------------------------------------- ports and the intake

constexpr double kExhaustMid = 0.5 * (kPortFloor + kExhaustPortTop);
constexpr double kExhaustHalf = 0.5 * (kExhaustPortTop - kPortFloor);
constexpr double kTransferMid = 0.5 * (kPortFloor + kTransferPortTop);
constexpr double kTransferHalf = 0.5 * (kTransferPortTop - kPortFloor);

// The exhaust port on the +x side: a window in the cylinder wall and a duct straight out.
double exhaustDuct(Vec3 p) {
  double opening = roundBox2(p.y - kExhaustMid, p.z, kExhaustHalf, 0.55, 0.12);
  return std::max(opening, 0.9 - p.x);
}

// The cast boss the exhaust duct runs through, ending in a flange.
double exhaustBoss(Vec3 p) {
  double boss = extrude(roundBox2(p.y - kExhaustMid, p.z, 0.62, 0.78, 0.2), p.x - 1.7, 0.6);
  double flange = extrude(roundBox2(p.y - kExhaustMid, p.z, 0.78, 0.95, 0.15), p.x - 2.3, 0.07);
  return std::min(boss, flange - 0.01);
}

// A transfer passage, described in the frame of its own side: `out` runs from the cylinder axis
// out through the port, `across` along the wall. It rises from the crankcase outside the cylinder
// wall and turns in through its port window.
double transferPassage(double out, double across, double y, double bottom) {
  double riser = extrude(roundBox2(out - 1.56, y - 0.5 * (bottom + kTransferPortTop), 0.15,
                                   0.5 * (kTransferPortTop - bottom), 0.1),
                         across, 0.48);
  double window =
      extrude(roundBox2(out - 1.3, y - kTransferMid, 0.41, kTransferHalf, 0.08), across, 0.48);
  return std::min(riser, window);
}

// The cast boss around a transfer passage's riser.
double transferBoss(double out, double across, double y, double bottom) {
  double top = kTransferPortTop + 0.2;
  return extrude(roundBox2(out - 1.55, y - 0.5 * (bottom + top), 0.33, 0.5 * (top - bottom), 0.12),
                 across, 0.66);
}

// Two transfer passages: one in the cut-open side wall (-x), opposite the exhaust, and one in the
// back wall (-z), seen through the bore.
constexpr double kSideTransferBottom = 0.5;
constexpr double kBackTransferBottom = 0.95;

double transferPassages(Vec3 p) {
  return std::min(transferPassage(-p.x, p.z, p.y, kSideTransferBottom),
                  transferPassage(-p.z, p.x, p.y, kBackTransferBottom));
}

double transferBosses(Vec3 p) {
  return std::min(transferBoss(-p.x, p.z, p.y, kSideTransferBottom - 0.2),
                  transferBoss(-p.z, p.x, p.y, kBackTransferBottom - 0.2));
}

// The intake: a short tract into the crankcase on the left, ending in a flange, with a
// reed valve where it meets the crankcase. Its frame: `along` from the crank axis out, `across`
// in the x-y plane, `depth` along z.
constexpr double kIntakeDirX = -0.992, kIntakeDirY = -0.124;
constexpr double kIntakeDepth = -0.05;

struct IntakeFrame {
  double along, across, depth, radial;
};

IntakeFrame intakeFrame(Vec3 p) {
  double along = p.x * kIntakeDirX + p.y * kIntakeDirY;
  double across = -p.x * kIntakeDirY + p.y * kIntakeDirX;
  double depth = p.z - kIntakeDepth;
  return {along, across, depth, length2(across, depth)};
}

double intakeTract(const IntakeFrame& f) {
  double tube = extrude(f.radial - 0.5, f.along - 2.25, 0.5);
  double flange = extrude(f.radial - 0.7, f.along - 2.68, 0.07) - 0.01;
  return std::min(tube, flange);
}

double intakeBore(const IntakeFrame& f) {
  return extrude(f.radial - 0.37, f.along - 2.3, 0.8);
}

// Two reed petals closing a V that points into the crankcase.
double reedPetals(const IntakeFrame& f) {
  double best = 1e9;
  for (double side : {-1.0, 1.0}) {
    // The segment from (2.25, 0.36 × side) to (1.86, 0.03 × side), in (along, across).
    double ax = f.along - 2.25, ay = f.across - 0.36 * side;
    double bx = -0.39, by = -0.33 * side;
    double t = std::clamp((ax * bx + ay * by) / (bx * bx + by * by), 0.0, 1.0);
    double petal = length2(ax - bx * t, ay - by * t) - 0.025;
    best = std::min(best, std::max(petal, std::abs(f.depth) - 0.34));
  }
  return best;
}

// ---------------------------------------------------------------- the block

// Cast crankcase, finned barrel and head with their ports, cut open by the z = 0 plane.
Sample blockDistance(Vec3 p, double best) {
  double bound = box3(p - Vec3{-0.25, 1.78, -1.0}, {2.72, 4.2, 1.05});
  if (bound > best) return {bound, Material::Nothing};

  double aroundBore = length2(p.x, p.z);
  double aroundCrank = length2(p.x, p.y);
  const IntakeFrame intake = intakeFrame(p);
  double crankcase = extrude(aroundCrank - 1.95, p.z + 0.5, 1.25) - 0.1;
  double barrel = extrude(aroundBore - 1.32, p.y - 2.86, 2.76) - 0.1;
  double base = extrude(roundBox2(p.x, p.y + 2.15, 2.5, 0.18, 0.06), p.z + 0.5, 1.3) - 0.05;
  double solid = smoothUnion(crankcase, barrel, 0.35);
  solid = smoothUnion(solid, base, 0.25);
  solid = smoothUnion(solid, transferBosses(p), 0.15);
  solid = smoothUnion(solid, exhaustBoss(p), 0.12);
  solid = smoothUnion(solid, intakeTract(intake), 0.12);
  solid = std::min(solid, coolingFins(p));

  double crankChamber = std::max(aroundCrank - 1.75, -1.6 - p.z);
  double bore = std::max(std::max(aroundBore - 1.26, p.y - 5.12), -p.y);
  double combustionDome = std::max(length(p - Vec3{0, 3.48, 0}) - 1.97, 5.0 - p.y);
  double plugHole = std::max(aroundBore - 0.28, std::abs(p.y - 5.5) - 0.3);
  double hollows = std::min(std::min(crankChamber, bore), std::min(combustionDome, plugHole));
  hollows = std::min(hollows, std::min(transferPassages(p), exhaustDuct(p)));
  solid = subtract(solid, std::min(hollows, intakeBore(intake)));

  double bearingBoss = extrude(aroundCrank - 0.8, p.z + 1.5, 0.12) - 0.03;
  solid = std::min(solid, bearingBoss);
  solid = subtract(solid, aroundCrank - 0.5);
  Sample block = cutAway({solid, Material::Block}, p.z, Material::BlockCut);
  return closer(block, {std::max(reedPetals(intake), p.z), Material::Reed});
}

// Iron sleeve pressed into the barrel, its port windows cut through, cut open with the block.
Sample linerDistance(Vec3 p) {
  double wall = std::abs(length2(p.x, p.z) - 1.19) - 0.07;
  double liner = std::max(wall, std::abs(p.y - 3.235) - 1.885);
  liner = subtract(liner, std::min(transferPassages(p), exhaustDuct(p)));
  return cutAway({liner, Material::Liner}, p.z, Material::LinerCut);
}

// Bronze bush of the main bearing in the rear crankcase wall.
Sample mainBearingDistance(Vec3 p) {
  double wall = std::abs(length2(p.x, p.y) - 0.45) - 0.05;
  return {std::max(wall, std::abs(p.z + 1.62) - 0.28), Material::Bearing};
}

// A short steel stub bolted to the exhaust flange, cut open with the block.
Sample exhaustStubDistance(Vec3 p, double best) {
  double bound = box3(p - Vec3{2.72, kExhaustMid, 0}, {0.4, 0.85, 0.85});
  if (bound > best) return {bound, Material::Nothing};
  double radial = length2(p.y - kExhaustMid, p.z);
  double pipe = extrude(std::abs(radial - 0.52) - 0.06, p.x - 2.75, 0.34);
  double collar = extrude(std::abs(radial - 0.6) - 0.14, p.x - 2.46, 0.07) - 0.01;
  return cutAway({std::min(pipe, collar), Material::Exhaust}, p.z, Material::ExhaustCut);
}

// ---------------------------------------------------------------- the spark plug

// Spark plug on the cylinder axis, screwed into the head: steel shell with a hex, ribbed ceramic
// insulator, terminal, and the centre and ground electrodes reaching into the chamber. The
// section plane cuts it along its axis.
Sample sparkPlugDistance(Vec3 p, double best) {
  double bound = box3(p - Vec3{0, 6.1, 0}, {0.47, 0.82, 0.47});
  if (bound > best) return {bound, Material::Nothing};

  double radial = length2(p.x, p.z);
  double thread = 0.015 * std::sin(p.y * 2.0 * kPi / 0.09);
  double body = extrude(radial - 0.265 - thread, p.y - 5.56, 0.2);
  double gasket = extrude(radial - 0.37, p.y - 5.745, 0.025) - 0.005;
  double hex = extrude(hexagon2(p.x, p.z, 0.4), p.y - 5.91, 0.14) - 0.015;
  double crimp = extrude(radial - 0.3, p.y - 6.1, 0.05) - 0.01;
  double shell = std::min(std::min(body, gasket), std::min(hex, crimp));
  shell = subtract(shell, extrude(radial - 0.18, p.y - 5.7, 0.45));
  Sample plug = cutAway({shell, Material::PlugShell}, p.z, Material::PlugShellCut);

  double ribs = 0.022 * std::cos((p.y - 6.15) * 2.0 * kPi / 0.13);
  double upper = extrude(radial - 0.2 - ribs, p.y - 6.42, 0.27) - 0.025;
  double nose = extrude(radial - mix(0.1, 0.17, clamp01((p.y - 5.4) / 0.3)), p.y - 5.78, 0.38);
  double insulator = subtract(std::min(upper, nose), extrude(radial - 0.035, p.y - 6.0, 0.7));
  plug = closer(plug, cutAway({insulator, Material::Insulator}, p.z, Material::InsulatorCut));

  double centre = extrude(radial - 0.033, p.y - 6.0, 0.67);
  double terminal = std::min(extrude(radial - 0.085, p.y - 6.77, 0.1),
                             extrude(radial - 0.12, p.y - 6.75, 0.035) - 0.01);
  double strapDown = box3(p - Vec3{0.215, 5.315, 0}, {0.035, 0.05, 0.045});
  double strapAcross = box3(p - Vec3{0.1, 5.28, 0}, {0.15, 0.018, 0.045});
  double electrodes = std::min(std::min(centre, terminal), std::min(strapDown, strapAcross));
  return closer(plug, {std::max(electrodes, p.z), Material::Electrode});
}

// ---------------------------------------------------------------- the moving parts

struct RingGroove {
  double height, halfWidth;
};
constexpr RingGroove kRingGrooves[] = {{0.56, 0.03}, {0.43, 0.03}, {0.28, 0.045}};

// Piston with three ring grooves, its front-right quarter cut away to show pin and small end. Its
// skirt reaches lower on the exhaust side, so that at top dead centre it still closes the exhaust
// port to the crankcase.
Sample pistonDistance(const Pose& pose, Vec3 p, double best) {
  Vec3 q{p.x, p.y - pose.wristPinY, p.z};
  double bound = box3(q - Vec3{0, -0.33, 0}, {1.12, 1.05, 1.12});
  if (bound > best) return {bound, Material::Nothing};

  double radial = length2(q.x, q.z);
  double body = extrude(radial - (kPistonRadius - 0.04), q.y + 0.05, 0.71) - 0.04;
  double tongue = std::max(extrude(radial - (kPistonRadius - 0.04), q.y + 0.9, 0.4),
                           roundBox2(q.x - 1.0, q.z, 0.45, 0.68, 0.1)) -
                  0.04;
  body = std::min(body, tongue);
  double hollow = extrude(radial - 0.88, q.y + 0.6, 1.02);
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
  double counterweight = std::max(length2(x, y) - 1.2, y + 0.15);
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

}  // namespace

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
  s = closer(s, sparkPlugDistance(p, s.dist));
  s = closer(s, exhaustStubDistance(p, s.dist));
  return s;
}

}  // namespace scene
