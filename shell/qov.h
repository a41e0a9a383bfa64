// The main window QOV: its frame holders, the frame table, all playback state, and every handler.
// The window's methods are defined by the folders they belong to: the shell operations here, the
// frame loading in frames/, the playback loop in playback/ and the input handlers in controls/.
#pragma once

#include <array>

#include "shell/frame_count.h"
#include "shell/frame_holder.h"
#include "shell/picture.h"
#include "shell/window_system.h"

// Codes of the run-command field n. The numbers matter: a tick adds a running n to l.
enum RunCode : int {
  StepBackRequest = -2,
  ReverseRequest = -1,
  Stopped = 0,
  Running = 1,
  StepForwardRequest = 2,
  ForwardRequest = 3,
};

class QOV {
 public:
  // The holders Image1 … Image18 carry the frames 0 … 17; frame 0 arrives decoded, the others
  // may still be streams that LoadFrames decodes.
  QOV(WindowSystem& window_system, std::array<FrameHolder, kFrameCount> holders);

  // Playback state, in declaration order.
  double k = 0;   // pause after each tick, in counts of 1 µs; may carry a fraction or be negative
  int l = 0;      // slot of Frames shown at the end of the current tick, 0 … 17
  int m = 0;      // reverse flag: running backward after a reverse command
  int mm = 0;     // forward flag: running forward after a forward command
  int n = 0;      // run state or pending command, a RunCode
  int m1 = 0;     // copy of m taken on entering scrub mode
  int mm1 = 0;    // copy of mm taken on entering scrub mode
  int n1 = 0;     // copy of n taken on entering scrub mode
  int nm = 0;     // pointer mode: 0 speed mode, 1 scrub mode
  float yyy = 0;  // pointer Y of the previous move in scrub mode

  // The frame table, filled once by LoadFrames; slot k refers to the picture of Image(k + 1).
  std::array<const Picture*, kFrameCount> Frames{};

  // The picture held by frame holder Image1 … Image18 (without pixels while not yet decoded).
  const Picture& Image(int number) const;

  // Shell operations.
  void ShowPicture(const Picture& picture);
  void PumpEvents();
  [[noreturn]] void EndProgram();

  // Frames.
  void LoadFrames();
  // Puts another set of the same frames (for another display scale) in the holders, decoded whole
  // into the window system's store; `Frames` keeps pointing at the same holders, so the next
  // picture shown is the new set's. Called by a window system while it waits.
  void ReplaceFrames(std::array<FrameHolder, kFrameCount> holders);

  // Playback.
  [[noreturn]] void RunPlayback();
  void StepFrame();
  // What StepFrame adds to l, modulo 18, at every tick while n is Running or Stopped.
  int SteadyStep() const;
  void Pause(double count);

  // Controls.
  void OnKeyPress(unsigned char code);
  void OnPointerMove(int buttons, int shift, float X, float Y);
  void OnClick();
  void OnDoubleClick();

 private:
  WindowSystem& window_system_;
  std::array<FrameHolder, kFrameCount> holders_;
};
