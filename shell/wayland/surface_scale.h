// How the window's surfaces meet the display's density: which frame set they show, at which buffer
// scale, and whether a viewport shrinks them to the window's logical size; and the outputs' scales
// that decide it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

// A fractional scale counts in 120ths.
inline constexpr int kFractionalScaleUnit = 120;

struct SurfaceScale {
  int frame_scale = 1;    // the frame set shown: 1 or 2 display pixels a picture pixel
  int buffer_scale = 1;   // the surfaces' integer buffer scale
  bool viewport = false;  // the buffers are shrunk to the logical size by a viewport
  bool operator==(const SurfaceScale&) const = default;
};

// The compositor's preferred fractional scale wins where it has said one: above 1 the detailed
// frames, shrunk by a viewport so that the compositor never enlarges them; otherwise the ordinary
// frames as they are. Without one, the integer scale of the outputs: at 2 or more the detailed
// frames at buffer scale 2.
SurfaceScale ChooseSurfaceScale(std::optional<int> preferred_scale, int output_scale);

// The integer scale the pointer's cursor is drawn at. Without a fractional scale, the outputs' own:
// a cursor theme has images at many sizes, not just the two of the frame sets. With one, that
// scale rounded up, so that the compositor only ever shrinks the cursor: its hotspot is given in
// whole logical pixels, which a viewport's fractional shrinking would not keep.
int CursorScale(std::optional<int> preferred_scale, int output_scale);

// The sides of a cursor image, in the buffer's pixels.
struct CursorImageSize {
  std::uint32_t width = 0, height = 0;
};

// Whether the image a cursor theme gives for its size times `scale` can stand, at buffer scale
// `scale`, for the image it gives for its own size: only one at least that size times the scale,
// with sides that divide by it. A theme without an image at exactly that size gives its nearest,
// often smaller, which would make the cursor over the window smaller than everywhere else; there
// the ordinary image is shown as it is, and the compositor enlarges it.
bool DetailedCursorFits(std::optional<CursorImageSize> detailed,
                        std::optional<CursorImageSize> ordinary, int scale);

// The integer scales of the compositor's outputs, and which of them the window is on. Outputs are
// named by their registry names.
class OutputScales {
 public:
  void Add(std::uint32_t output) { scales_.emplace(output, 1); }  // scale 1 until it says
  void SetScale(std::uint32_t output, int scale);
  void Remove(std::uint32_t output);
  void Enter(std::uint32_t output);
  void Leave(std::uint32_t output) { entered_.erase(output); }

  // The largest scale of the outputs the window is on. Before it is on any (it has not been shown
  // yet, or its outputs went away), the largest of all outputs: wherever the window then appears,
  // its picture is never enlarged by the compositor. 1 where there is no output at all.
  int WindowScale() const;

 private:
  std::map<std::uint32_t, int> scales_;
  std::set<std::uint32_t> entered_;
};
