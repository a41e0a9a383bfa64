// The count of event pumps that the instrumented viewer keeps in a file the benchmark maps too:
// one pump a tick once the frames are loaded.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

class PumpCounter {
 public:
  PumpCounter() {
    const int fd = mkstemp(path_);
    if (fd < 0 || ftruncate(fd, sizeof(long long)) != 0) throw std::runtime_error("counter file");
    void* memory = mmap(nullptr, sizeof(long long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) throw std::runtime_error("cannot map the counter file");
    memory_ = static_cast<long long*>(memory);
  }
  ~PumpCounter() {
    munmap(memory_, sizeof(long long));
    unlink(path_);
  }
  PumpCounter(const PumpCounter&) = delete;
  PumpCounter& operator=(const PumpCounter&) = delete;

  long long Read() const { return std::atomic_ref<long long>(*memory_).load(); }
  // For the viewer's QOV_COUNTER_FILE.
  const char* path() const { return path_; }

 private:
  char path_[32] = "/tmp/qov-bench-pumps-XXXXXX";
  long long* memory_ = nullptr;
};
