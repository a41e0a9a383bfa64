// The count of ticks that the instrumented viewer keeps in a file the benchmark maps too: the
// ticks it ran or accounted for, and the run of ticks it sleeps through now, whose ticks the
// benchmark counts as their time passes.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

struct SharedTickCount {
  long long counted = 0;       // ticks ended before the current run
  long long run_start_ns = 0;  // the current run's start on the monotonic clock; 0 for none
  long long tick_ns = 1;       // the current run's tick

  // Ticks ended by now: those counted, and those of the current run that ended before now.
  long long Read() const {
    const long long start = std::atomic_ref<const long long>(run_start_ns).load();
    const long long tick = std::atomic_ref<const long long>(tick_ns).load();
    long long ticks = std::atomic_ref<const long long>(counted).load();
    if (start != 0 && tick > 0) {
      const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
      ticks += std::max(0LL, (now - start) / tick);
    }
    return ticks;
  }
};

class PumpCounter {
 public:
  PumpCounter() {
    const int fd = mkstemp(path_);
    if (fd < 0 || ftruncate(fd, sizeof(SharedTickCount)) != 0) {
      throw std::runtime_error("counter file");
    }
    void* memory =
        mmap(nullptr, sizeof(SharedTickCount), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) throw std::runtime_error("cannot map the counter file");
    memory_ = static_cast<SharedTickCount*>(memory);
  }
  ~PumpCounter() {
    munmap(memory_, sizeof(SharedTickCount));
    unlink(path_);
  }
  PumpCounter(const PumpCounter&) = delete;
  PumpCounter& operator=(const PumpCounter&) = delete;

  long long Read() const { return memory_->Read(); }
  // For the viewer's QOV_COUNTER_FILE.
  const char* path() const { return path_; }

 private:
  char path_[32] = "/tmp/qov-bench-pumps-XXXXXX";
  SharedTickCount* memory_ = nullptr;
};
