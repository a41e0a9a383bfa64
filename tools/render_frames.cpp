// Renders the 18 animation frames, a ray-marched cut-away of a single-cylinder two-stroke engine,
// twice: for screens of two device pixels a pixel (1024 x 768) and, from the same render reduced
// 2 x 2, for ordinary ones (512 x 384). Also renders the pictures the icons are made from: the
// same scene seen through square parts of frame 0's view, transparent wherever no ray meets the
// model.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// clang-format off
#include <cstdio>  // jpeglib.h uses FILE and size_t without including their headers
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include "tools/render/engine_model.h"

namespace {

using namespace scene;

// The frames' view, in pixels of the ordinary frames.
constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kFrameCount = 18;
constexpr int kJpegQuality = 93;

// ---------------------------------------------------------------- camera, lights, materials

struct Ray {
  Vec3 origin, dir;
};

// Rays that miss the scene's box are background.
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
  const double yaw = 30.0 * kPi / 180.0, pitch = 14.0 * kPi / 180.0, distance = 25.0;
  Vec3 target{0.15, 2.2, -0.5};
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
    case Material::PlugShell:
      return {{0.78, 0.78, 0.76}, 1.0, 0.22};
    case Material::PlugShellCut:
      return {Vec3{0.70, 0.70, 0.70} * hatch(p.x + p.y, 0.05, footprint), 0.0, 0.5};
    case Material::Insulator:
      return {{0.92, 0.91, 0.87}, 0.0, 0.18};
    case Material::InsulatorCut:
      return {{0.97, 0.96, 0.93}, 0.0, 0.6};
    case Material::Electrode:
      return {{0.72, 0.62, 0.52}, 1.0, 0.3};
    case Material::Exhaust:
      return {{0.38, 0.35, 0.33}, 0.8, 0.45};
    case Material::ExhaustCut:
      return {Vec3{0.55, 0.54, 0.53} * hatch(p.x - p.y, 0.09, footprint), 0.0, 0.6};
    case Material::Reed:
      return {{0.16, 0.15, 0.13}, 0.0, 0.35};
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
  double exposure = kExposure;
};

PixelSample renderSample(const Pose& pose, const Camera& cam, const View& view, double x,
                         double y) {
  Ray ray = primaryRay(cam, view.left + x * view.scale, view.top + y * view.scale);
  Hit hit = march(pose, ray);
  if (!hit.found) return {{0, 0, 0}, Material::Nothing};
  return {toneMap(shade(pose, ray, hit, view.scale) * view.exposure), hit.material};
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

// A baseline JFIF 1.01 picture of width x height pixels at `dpi` dots per inch.
void writeJpeg(const std::filesystem::path& path, const std::vector<Covered>& linear, int width,
               int height, int dpi) {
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
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  cinfo.optimize_coding = TRUE;
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = static_cast<UINT16>(dpi);
  cinfo.Y_density = static_cast<UINT16>(dpi);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width) * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

// The picture at half the size, each pixel the mean of a 2 x 2 block, in linear light.
std::vector<Covered> halve(const std::vector<Covered>& full, int width, int height) {
  const int halfWidth = width / 2, halfHeight = height / 2;
  std::vector<Covered> half(static_cast<size_t>(halfWidth * halfHeight));
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      Covered sum{{0, 0, 0}, 0};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Covered& pixel = full[static_cast<size_t>((2 * y + dy) * width + 2 * x + dx)];
          sum = {sum.color + pixel.color, sum.coverage + pixel.coverage};
        }
      }
      half[static_cast<size_t>(y * halfWidth + x)] = {sum.color * 0.25, sum.coverage * 0.25};
    }
  }
  return half;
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

// The pictures the icons are made from, both of the whole engine: one for the large sizes, and one
// for the small ones cropped tight to the engine and lit brighter, so that its outline reads at a
// few pixels on a dark panel as well as on a light one.
struct IconPicture {
  const char* name;
  int side;     // output pixels
  double left;  // the square, in pixels of frame 0
  double top;
  double extent;
  double exposure;
};
constexpr IconPicture kIconPictures[] = {{"icon-large.png", 512, 70, 8, 376, kExposure},
                                         {"icon-small.png", 128, 82, 20, 352, 2.2}};

// frame07.jpg for the ordinary frames, frame07@2x.jpg for those of twice the detail.
std::string frameFileName(int k, int scale) {
  char name[32];
  std::snprintf(name, sizeof name, scale == 1 ? "frame%02d.jpg" : "frame%02d@2x.jpg", k);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  // A frame number as a third argument renders that frame alone, for work on the model.
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: render_frames <frames-dir> <icons-dir> [frame]\n";
    return 2;
  }
  int only = -1;
  if (argc == 4) {
    const std::string_view text = argv[3];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), only);
    if (error != std::errc() || end != text.data() + text.size() || only < 0 ||
        only >= kFrameCount) {
      std::cerr << "render_frames: no frame " << text << "; frames are 0 to 17\n";
      return 2;
    }
  }
  try {
    const std::filesystem::path framesDir = argv[1], iconsDir = argv[2];
    std::filesystem::create_directories(framesDir);
    std::filesystem::create_directories(iconsDir);
    Camera cam = makeCamera();
    const View detailed{2 * kWidth, 2 * kHeight, 0, 0, 0.5};
    for (int k = 0; k < kFrameCount; ++k) {
      if (only >= 0 && k != only) continue;
      // Frame k shows the crank at k x 20 degrees, so the 18 frames close one revolution.
      const std::vector<Covered> full = render(poseAt(k * 2.0 * kPi / kFrameCount), cam, detailed);
      writeJpeg(framesDir / frameFileName(k, 2), full, detailed.width, detailed.height, 200);
      writeJpeg(framesDir / frameFileName(k, 1), halve(full, detailed.width, detailed.height),
                kWidth, kHeight, 100);
      std::cout << frameFileName(k, 1) << ", " << frameFileName(k, 2) << '\n';
    }
    for (const IconPicture& icon : kIconPictures) {
      if (only >= 0) break;
      const View view{icon.side,    icon.side, icon.left, icon.top, icon.extent / icon.side,
                      icon.exposure};
      writePng(iconsDir / icon.name, render(poseAt(0), cam, view), icon.side);
      std::cout << icon.name << '\n';
    }
  } catch (const std::exception& e) {
    std::cerr << "render_frames: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
