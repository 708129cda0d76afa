// A minimal PNG writer (8-bit RGBA, zlib from the system). Same pixels in, same bytes out.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace pellmoor::artgen {

std::vector<unsigned char> EncodePng(const Image& img);
// Writes the file through a temporary name, so a failed run never leaves half a picture behind.
bool WritePng(const std::string& path, const Image& img, std::string* error);

}  // namespace pellmoor::artgen
