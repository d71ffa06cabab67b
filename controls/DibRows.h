// 24-bit pixel rows of a bitmap as GetDIBits gives them: the bottom row first,
// blue, green, red, each row padded to a multiple of 4 bytes.
#pragma once
#include <windows.h>

#include <cstdint>

uint32_t paddedRow(uint32_t bytes);
// Reads `height` rows of `width` pixels into `rows` (height x paddedRow(width
// x 3) bytes) through a header with room for any colour table GetDIBits may
// write; returns the rows read (0 on failure).
int readRows24(HDC dc, HBITMAP bitmap, int width, int height, BYTE* rows);
