// Screen capture: the shown frame as a 24-bit BMP file on the development
// host (the save dialog of the file layer). The display buffer holds the
// frame in the video format, YUV 4:2:2 (docs/graphics.md).
#pragma once
#include "base/types.h"
#include "engine/vq_sys.h"

inline constexpr u32 CAPTURE_W = 640, CAPTURE_H = 480;
inline constexpr u32 CAPTURE_IMG_SIZE = CAPTURE_W * CAPTURE_H * 3;   // 921600
inline constexpr u32 CAPTURE_BMP_SIZE = CAPTURE_IMG_SIZE + 54;       // 921654

// Starts capture_ctrl in TsDrawGrp2.
void BMPCapture();
// Raises GameFlag 0x8000 (GAME_FLAG_CAPTURE), waits 4 frames so that the frames without the
// developer labels reach the screen, saves the image, lowers the flag.
void capture_ctrl(_TsSys* task);
// A new heap block of CAPTURE_BMP_SIZE bytes holding the displayed frame
// as a BMP file, or null (no display buffer, or no memory).
u8* BMPCaptureImg();
// Rows of w pixels: 4:2:2 pairs (Y0 Cb Y1 Cr) widened to 3 bytes a pixel.
void YUV422To444(const u8* src, u8* dst, u32 w, u32 h);
void YUV444ToRGB(const u8* src, u8* dst, u32 w, u32 h);
// The 54-byte header and the rows, bottom row first, each pixel B, G, R.
void RGBToBMP(const u8* rgb, u8* bmp, u32 w, u32 h);
