#pragma once

#include <filesystem>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// Writes an 8-bit RGB PNG, so that a screenshot opens in any viewer. Throws on I/O errors.
void WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace wintest
