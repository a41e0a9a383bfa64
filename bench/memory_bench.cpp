// Memory: the viewer's peak resident size while playing, and the size of its stripped executable.
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "bench/benchmarks.h"
#include "bench/pointer_positions.h"
#include "bench/process_stats.h"
#include "bench/statistics.h"
#include "frames/frame_set.h"

namespace {

// Strips a copy of the executable into /tmp, reads its size and removes the copy; returns -1 when
// strip exits non-zero, and a failed stat leaves the size 0.
long StrippedSize() {
  const std::string copy = "/tmp/qov-bench-stripped";
  const std::string command = "strip -o " + copy + " " + QOV_EXECUTABLE;
  if (std::system(command.c_str()) != 0) return -1;
  struct stat info {};
  stat(copy.c_str(), &info);
  std::remove(copy.c_str());
  return long(info.st_size);
}

// What the frames take as the viewer keeps them: four bytes for each pixel it holds.
double FramesMegabytes() {
  // Sums the pixels of every decoded frame and counts 4 bytes each, in MiB: e.g. 512 × 384 pixels
  // alone is 786 432 bytes, 0.75 MB.
  std::size_t pixels = 0;
  for (std::size_t frame = 0; frame < kFrameCount; ++frame) {
    pixels += DecodedFrames()[frame].pixels.size();
  }
  return double(pixels * sizeof(std::uint32_t)) / (1024 * 1024);
}

}  // namespace

Section MeasureMemory() {
  std::vector<double> peaks;
  // Three runs, each in a fresh viewer process, ended before the next starts.
  for (int run = 0; run < 3; ++run) {
    RunningViewer viewer;
    PointAtPicturePixel(viewer, 1, 1);  // play as fast as it goes
    std::this_thread::sleep_for(2s);
    // VmHWM is reported in kB, so dividing by 1024 gives MB.
    peaks.push_back(double(viewer.process.StatusValue("VmHWM")) / 1024);
    viewer.process.Signal(SIGTERM);
    viewer.process.WaitForExit(3s);
  }
  const Summary peak = Summarize(peaks);
  const long stripped = StrippedSize();
  // Both scales' built-in records are summed, matching the row's text that the executable holds
  // both sets.
  const std::size_t records = BuiltInFrameRecords(1).size() + BuiltInFrameRecords(2).size();
  return {"Memory",
          "`VmHWM` (peak resident size) from `/proc/PID/status` of the viewer after 2 s of "
          "playing at full speed, 3 runs; the executable's size after `strip`.",
          {{"peak resident size", WithSpread(peak.median, peak.low, peak.high, 1) + " MB",
            "≤ 16 MB", peak.median <= 16,
            "the 18 decoded frames take " + Fixed(FramesMegabytes(), 1) +
                " MB (frame 0 whole, the others as their boxes), in memory shared with the X "
                "server"},
           {"stripped executable", Fixed(double(stripped) / 1024, 0) + " KB", "≤ 2300 KB",
            stripped <= 2300 * 1024,
            "the frame records take " + Fixed(double(records) / 1024, 0) +
                " KB of it: both sets, for ordinary and for dense screens"}}};
}
