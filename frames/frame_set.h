// The 18 frames: taken from their stored records and decoded, ready for the frame holders.
#pragma once

#include <array>

#include "frames/frame_records.h"
#include "shell/qov.h"

// Checks and decodes all 18 records; throws FrameError naming the first bad frame.
std::array<Picture, kFrameCount> DecodeFrameSet(Bytes records);

// The records built into the program.
Bytes BuiltInFrameRecords();
