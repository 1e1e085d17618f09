/*
 * Maps an Xvfb screen file read-only and reads its pixels straight from memory. The constructor
 * parses and checks the big-endian XWD header, keeping the row stride, the pixel byte order and
 * each colour's shift from its mask. CopyRaw then copies rows of 32-bit words, and Colours turns
 * those words into RGB. The mapping lasts as long as the object and is undone by its destructor.
 */
#include "tests/window/harness/screen_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace wintest {
namespace {

// The fields of an XWD file's header, each a 32-bit number, in the order they are stored.
enum HeaderField {
  HeaderSize,
  FileVersion,
  PixmapFormat,
  PixmapDepth,
  PixmapWidth,
  PixmapHeight,
  XOffset,
  ByteOrder,
  BitmapUnit,
  BitmapBitOrder,
  BitmapPad,
  BitsPerPixel,
  BytesPerLine,
  VisualClass,
  RedMask,
  GreenMask,
  BlueMask,
  BitsPerRgb,
  ColormapEntries,
  ColourCount,
  FieldCount
};
constexpr std::uint32_t XwdVersion = 7;
constexpr std::uint32_t ZPixmap = 2;
// Each colormap entry after the header takes this many bytes; the pixels start after the last one.
constexpr std::size_t ColourEntrySize = 12;

std::uint32_t BigEndianAt(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::runtime_error Unreadable(const std::filesystem::path& file, const std::string& why) {
  return std::runtime_error("the screen file " + file.string() + " " + why);
}

}  // namespace

ScreenFile::ScreenFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Unreadable(file, std::string("cannot be opened: ") + strerror(errno));
  struct stat status {};
  // The file must hold the whole header, FieldCount 32-bit fields, before any field is read from
  // it.
  if (fstat(fd, &status) != 0 || status.st_size < FieldCount * 4) {
    close(fd);
    throw Unreadable(file, "is too short");
  }
  size_ = static_cast<std::size_t>(status.st_size);
  void* mapped = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
  // The mapping keeps the file's pages after the descriptor is closed, so the descriptor need not
  // stay open.
  close(fd);
  if (mapped == MAP_FAILED)
    throw Unreadable(file, std::string("cannot be mapped: ") + strerror(errno));
  data_ = static_cast<const std::uint8_t*>(mapped);
  // The header is big-endian, as in every XWD file.
  std::uint32_t header[FieldCount];
  for (int i = 0; i < FieldCount; ++i) header[i] = BigEndianAt(data_ + 4 * i);
  // Only 32-bit ZPixmap files are accepted, so every pixel is one 32-bit word and a row can be
  // copied with a single memcpy.
  if (header[FileVersion] != XwdVersion || header[PixmapFormat] != ZPixmap ||
      header[BitsPerPixel] != 32) {
    throw Unreadable(file, "is not a 32-bit XWD screen");
  }
  width_ = static_cast<int>(header[PixmapWidth]);
  height_ = static_cast<int>(header[PixmapHeight]);
  bytesPerLine_ = static_cast<int>(header[BytesPerLine]);
  bigEndianPixels_ = header[ByteOrder] != 0;
  // Each shift is the position of its mask's lowest set bit: a mask of 0x00FF0000 gives 16, and (v
  // >> 16) cut to a byte is that channel.
  redShift_ = std::countr_zero(header[RedMask]);
  greenShift_ = std::countr_zero(header[GreenMask]);
  blueShift_ = std::countr_zero(header[BlueMask]);
  // The pixels follow the header and its colormap entries.
  const std::size_t offset = header[HeaderSize] + header[ColourCount] * ColourEntrySize;
  // Every row must fit inside the mapping, so any read within Bounds stays inside the file.
  if (offset + static_cast<std::size_t>(bytesPerLine_) * height_ > size_) {
    throw Unreadable(file, "is shorter than its header says");
  }
  pixels_ = data_ + offset;
}

ScreenFile::~ScreenFile() {
  munmap(const_cast<std::uint8_t*>(data_), size_);
}

Image ScreenFile::Read(const Box& area) const {
  std::vector<std::uint32_t> raw;
  CopyRaw(area, raw);
  return Colours(area, raw);
}

void ScreenFile::CopyRaw(const Box& wanted, std::vector<std::uint32_t>& raw) const {
  // Clipped to the screen: an area partly off it yields only its visible part, and nothing outside
  // the file is read.
  const Box area = wanted.Intersected(Bounds());
  raw.resize(static_cast<std::size_t>(area.width) * area.height);
  for (int y = area.top; y < area.Bottom(); ++y) {
    // Rows lie bytesPerLine_ apart, which may be more than 4 * width, so each row is copied on its
    // own.
    std::memcpy(raw.data() + static_cast<std::size_t>(y - area.top) * area.width,
                pixels_ + static_cast<std::size_t>(y) * bytesPerLine_ + 4 * area.left,
                4 * static_cast<std::size_t>(area.width));
  }
}

Image ScreenFile::Colours(const Box& wanted, const std::vector<std::uint32_t>& raw) const {
  // Clipped the same way as in CopyRaw, so the Image's area matches the words it was given.
  const Box area = wanted.Intersected(Bounds());
  std::vector<Rgb> out;
  out.reserve(raw.size());
  for (std::uint32_t v : raw) {
    // Words are read in the host's byte order and swapped when the file says its pixels are
    // big-endian, before the shifts are applied.
    if (bigEndianPixels_) v = __builtin_bswap32(v);
    // The cast keeps the low eight bits after each shift, so each channel is taken as eight bits
    // wide.
    out.push_back({static_cast<std::uint8_t>(v >> redShift_),
                   static_cast<std::uint8_t>(v >> greenShift_),
                   static_cast<std::uint8_t>(v >> blueShift_)});
  }
  return Image(area, std::move(out));
}

}  // namespace wintest
