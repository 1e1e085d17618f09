/*
 * Encodes an Image as a PNG file: the pixels become unfiltered RGB rows, zlib compresses them into
 * one IDAT chunk, and each chunk is framed with its big-endian length and a CRC, between the IHDR
 * header and the closing IEND chunk. The helpers only build bytes in memory, and WritePng writes
 * the finished file in one go at the end.
 */
#include "tests/window/harness/png_file.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace wintest {
namespace {

using Bytes = std::vector<unsigned char>;

// Most significant byte first, as PNG stores every number: 300 gives the bytes 00 00 01 2C.
void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>((value >> shift) & 0xFFu));
  }
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the four type letters and the data but not the length, so those two are put in
  // one buffer before crc32 runs over it.
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(
      out, static_cast<std::uint32_t>(crc32(0L, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes Compressed(const Bytes& raw) {
  // compressBound is the most compress2 can produce, so the buffer is never too small; size then
  // comes back as the bytes actually used.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    throw std::runtime_error("zlib could not compress a screenshot");
  }
  packed.resize(size);
  return packed;
}

}  // namespace

void WritePng(const Image& image, const std::filesystem::path& file) {
  const auto width = static_cast<std::uint32_t>(image.Area().width);
  const auto height = static_cast<std::uint32_t>(image.Area().height);
  Bytes header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, no interlace

  Bytes raw;
  // One filter byte per row plus three bytes per pixel: a 640-pixel-wide image takes 1921 bytes a
  // row.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // each row unfiltered: flat screenshots compress well enough as they are
    for (std::uint32_t x = 0; x < width; ++x) {
      // Pixels are stored row after row, so (x, y) is at y * width + x.
      const Rgb c = image.Pixels()[static_cast<std::size_t>(y) * width + x];
      raw.insert(raw.end(), {c.r, c.g, c.b});
    }
  }

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", Compressed(raw));
  PutChunk(png, "IEND", {});

  // An ofstream does not make missing directories, so they are made first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The stream is checked only after the write, so a failed open shows up here too.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace wintest
