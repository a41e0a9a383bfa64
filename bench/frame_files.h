// The frame pictures as files, for the reference viewers that read them.
#pragma once

#include <string>

inline std::string FramePath(int frame) {
  std::string path = QOV_FRAME_DIR;
  path += frame < 10 ? "/frame0" : "/frame";
  path += std::to_string(frame);
  path += ".jpg";
  return path;
}
