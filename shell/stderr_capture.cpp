// Catching stderr in an anonymous file.
#include "shell/stderr_capture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>

// saved_ keeps a copy of the real stderr for Release to restore; if either descriptor could not be
// made, stderr is left untouched.
StderrCapture::StderrCapture()
    : saved_(dup(STDERR_FILENO)), caught_(memfd_create("qov-stderr", MFD_CLOEXEC)) {
  // Flushing first sends text already buffered to the old stderr, not into the file.
  std::fflush(stderr);
  if (saved_ >= 0 && caught_ >= 0) dup2(caught_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
  Release();
  if (caught_ >= 0) close(caught_);
}

std::string StderrCapture::Release() {
  // saved_ becomes -1 below, so a second call, or the destructor's, returns empty and leaves
  // stderr alone.
  if (saved_ < 0) return {};
  std::fflush(stderr);
  if (caught_ >= 0) dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  std::array<char, 4096> buffer{};
  // pread from offset 0, since the file's shared offset already sits past what was written through
  // stderr.
  for (off_t at = 0; caught_ >= 0 && text.size() < 64 * 1024;) {
    const ssize_t read = pread(caught_, buffer.data(), buffer.size(), at);
    if (read <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(read));
    at += read;
  }
  return text;
}
