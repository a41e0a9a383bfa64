// Small JPEG streams made on the fly for the frame tests.
#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A baseline JPEG of the given size, a grey gradient.
inline std::vector<std::uint8_t> EncodeJpeg(int width, int height) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i / 3 % 251);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status =
      tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
  tjDestroy(handle);
  if (status != 0) throw std::runtime_error("test JPEG could not be encoded");
  std::vector<std::uint8_t> stream(jpeg, jpeg + size);
  tjFree(jpeg);
  return stream;
}
