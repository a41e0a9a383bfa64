// The real window system: one SDL window on the software renderer, on the program's one thread.
#pragma once

#include "shell/click_tracker.h"
#include "shell/window_system.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

class SdlWindowSystem final : public WindowSystem {
 public:
  // Connects to the display and creates the hidden window; throws PlatformError on failure.
  SdlWindowSystem();
  ~SdlWindowSystem() override;
  SdlWindowSystem(const SdlWindowSystem&) = delete;
  SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

  // Shows the window and returns once it is mapped: its first activation.
  std::span<std::uint32_t> AllocatePixels(std::size_t count) override {
    return pixels_.AllocatePixels(count);
  }
  void ShowWindow() override;

  void Present(const Picture& picture) override;
  void DispatchPending(QOV& window) override;
  Clock::time_point Now() override;
  void WaitUntil(Clock::time_point deadline) override;
  [[noreturn]] void End() override;

 private:
  void Dispatch(const SDL_Event& event, QOV& window);
  void UpdatePictureArea(const Picture& picture);
  void Repaint();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  HeapPixelStore pixels_;           // the frames
  const Picture* shown_ = nullptr;  // the picture in the texture
  int display_fd_ = -1;             // the X connection, watched while waiting; -1 on other drivers
  ClickTracker click_tracker_;
};
