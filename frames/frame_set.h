// The 18 frames: taken from their stored records and decoded, ready for the frame holders.
#pragma once

#include <array>

#include "frames/frame_records.h"
#include "frames/jpeg_decoder.h"
#include "shell/qov.h"

// Checks all 18 records and reads every stream's headers, but decodes only frame 0, so that the
// window can open after a single decode. Throws FrameError naming the first bad frame.
std::array<FrameHolder, kFrameCount> PrepareFrameHolders(Bytes records);

// Decodes the holder of `frame` unless its picture is there already; throws FrameError naming it.
void DecodeHolder(FrameHolder& holder, int frame, JpegDecoder& decoder);

// Checks and decodes all 18 records at once.
std::array<Picture, kFrameCount> DecodeFrameSet(Bytes records);

// The records built into the program.
Bytes BuiltInFrameRecords();
