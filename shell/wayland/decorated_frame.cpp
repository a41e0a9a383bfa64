// The libdecor frame around the window.
#include "shell/wayland/decorated_frame.h"

#include <libdecor.h>

#include <cerrno>

#include "shell/picture_area.h"
#include "shell/platform_error.h"
#include "shell/stderr_capture.h"
#include "shell/wayland/window_identity.h"

namespace {

// What libdecor 0.1 writes when it falls back on drawing no decorations at all.
constexpr const char* kNoPluginWords = "No plugins found";

// libdecor reports errors on its context, which carries nothing of the viewer's; a process has
// one window.
std::string* reported_failure = nullptr;

}  // namespace

DecoratedFrame::DecoratedFrame(wl_display* display, wl_surface* surface, HandlerCalls& calls)
    : surface_(surface), calls_(calls) {
  // libdecor's tables have reserved members that must stay empty.
  static libdecor_interface context_interface = [] {
    libdecor_interface callbacks{};
    // After an error libdecor has let go of its plugin, so the window cannot go on as it was.
    callbacks.error = [](libdecor*, libdecor_error, const char* message) {
      if (reported_failure) *reported_failure = message && *message ? message : "unknown error";
    };
    return callbacks;
  }();
  static libdecor_frame_interface frame_interface = [] {
    libdecor_frame_interface callbacks{};
    callbacks.configure = [](libdecor_frame*, libdecor_configuration* configuration, void* self) {
      static_cast<DecoratedFrame*>(self)->Configure(configuration);
    };
    callbacks.close = [](libdecor_frame*, void* self) {
      static_cast<DecoratedFrame*>(self)->calls_.push_back({.kind = HandlerCall::Kind::EndProgram});
    };
    callbacks.commit = [](libdecor_frame*, void* self) {
      wl_surface_commit(static_cast<DecoratedFrame*>(self)->surface_);
    };
    callbacks.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return callbacks;
  }();
  reported_failure = &failure_;
  {
    // libdecor says on stderr which decoration plugins it found and tried: the viewer keeps that
    // to itself, and reads there whether libdecor found none.
    StderrCapture libdecor_words;
    context_ = libdecor_new(display, &context_interface);
    frame_ = libdecor_decorate(context_, surface_, &frame_interface, this);
    undecorated_ = libdecor_words.Release().find(kNoPluginWords) != std::string::npos;
  }
  if (!frame_) {
    libdecor_unref(context_);
    reported_failure = nullptr;
    throw PlatformError("cannot decorate the window: " + failure_);
  }
  libdecor_frame_set_title(frame_, WindowTitle());
  libdecor_frame_set_app_id(frame_, kAppId);
  libdecor_frame_set_min_content_size(frame_, kClientWidth, kClientHeight);
  libdecor_frame_set_max_content_size(frame_, kClientWidth, kClientHeight);
  libdecor_frame_unset_capabilities(
      frame_,
      static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
  libdecor_frame_map(frame_);
}

DecoratedFrame::~DecoratedFrame() {
  reported_failure = nullptr;
  if (frame_) libdecor_frame_unref(frame_);
  if (context_) libdecor_unref(context_);
}

int DecoratedFrame::fd() const {
  return libdecor_get_fd(context_);
}

int DecoratedFrame::Dispatch() {
  const int dispatched = libdecor_dispatch(context_, 0);
  if (dispatched >= 0) return dispatched;
  errno = -dispatched;
  return -1;
}

void DecoratedFrame::Configure(libdecor_configuration* configuration) {
  libdecor_state* state = libdecor_state_new(kClientWidth, kClientHeight);
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
  // A later configure (focus, say) changes only the decorations, which show with the window's
  // next commit: made now, since a stopped animation makes none of its own.
  if (configured_) wl_surface_commit(surface_);
  configured_ = true;
}
