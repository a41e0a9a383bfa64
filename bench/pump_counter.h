// The count of event pumps that the instrumented viewer keeps in a file the benchmark maps too:
// one pump a tick once the frames are loaded.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

class PumpCounter {
 public:
  PumpCounter() {
    const int fd = open(kPath, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(long long)) != 0) throw std::runtime_error("counter file");
    memory_ = static_cast<long long*>(
        mmap(nullptr, sizeof(long long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    close(fd);
  }
  ~PumpCounter() {
    munmap(memory_, sizeof(long long));
    unlink(kPath);
  }
  PumpCounter(const PumpCounter&) = delete;
  PumpCounter& operator=(const PumpCounter&) = delete;

  long long Read() const { return std::atomic_ref<long long>(*memory_).load(); }
  static constexpr const char* kPath = "/tmp/qov-bench-pumps";

 private:
  long long* memory_;
};
