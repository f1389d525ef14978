/*
 * Checks the packaged icon files under GEARLOOM_ICONS_DIR by reading their headers by hand: the
 * standalone PNGs, the ICO directory, the ICNS element list and the raw 16x16 window icon. Small
 * little- and big-endian readers pull integers out of byte spans. pngShape reads a PNG's width,
 * height and pixel format, so each container test can check every embedded image against what its
 * directory entry or element type claims.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The check is non-fatal, so a missing file returns empty bytes and the later size assertions fail
// instead of reading out of range.
Bytes readIcon(const char* name) {
  const fs::path path = fs::path(GEARLOOM_ICONS_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  // Both bytes promote to int before the shift, so for example bytes 0x20 then 0x00 give 32.
  return b[at] | b[at + 1] << 8;
}
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  // The low 16 bits come first, then the high 16 bits shifted up.
  return le16(b, at) | le16(b, at + 2) << 16;
}
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  // The first byte is widened to 32 bits before shifting by 24, because a promoted int would
  // overflow for bytes of 0x80 or more.
  return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

struct PngShape {
  std::uint32_t width;
  std::uint32_t height;
  bool rgba8;  // 8 bits per channel, red, green, blue and alpha: 32 bits per pixel
};

// The PNG signature followed by the IHDR chunk, which every PNG starts with.
std::optional<PngShape> pngShape(std::span<const std::uint8_t> png) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes cover the 8-byte signature, IHDR's length and type (8), its 13 data bytes and its
  // 4-byte CRC; the type sits at offsets 12 to 15.
  if (png.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
      std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
    return std::nullopt;
  }
  // Width and height are at 16 and 20. Byte 24 is the bit depth and byte 25 the colour type, where
  // 6 means RGB with alpha.
  return PngShape{be32(png, 16), be32(png, 20), png[24] == 8 && png[25] == 6};
}

TEST(IconFiles, PackagingPngsHaveTheirNamedSizesInRgba) {
  const struct {
    const char* name;
    std::uint32_t size;
  } icons[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};
  for (const auto& [name, size] : icons) {
    SCOPED_TRACE(name);
    const auto shape = pngShape(readIcon(name));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, size);
    EXPECT_EQ(shape->height, size);
    EXPECT_TRUE(shape->rgba8);
  }
}

TEST(IconFiles, IcoHoldsTheSevenSquarePngSizesAt32BitsPerPixel) {
  const Bytes ico = readIcon("icon.ico");
  ASSERT_GE(ico.size(), 6u);
  // The header holds three little-endian 16-bit fields: reserved zero, type and image count.
  // Directory entries of 16 bytes follow at offset 6.
  EXPECT_EQ(le16(ico, 0), 0u);
  EXPECT_EQ(le16(ico, 2), 1u) << "type 1 is an icon";
  const std::uint32_t count = le16(ico, 4);
  ASSERT_GE(ico.size(), 6 + 16 * count);

  std::vector<std::uint32_t> sizes;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    // A single size byte cannot hold 256, so 0 stands for it.
    const std::uint32_t width = ico[entry] == 0 ? 256 : ico[entry];
    const std::uint32_t height = ico[entry + 1] == 0 ? 256 : ico[entry + 1];
    SCOPED_TRACE(width);
    EXPECT_EQ(width, height);
    EXPECT_EQ(le16(ico, entry + 4), 1u) << "planes";
    EXPECT_EQ(le16(ico, entry + 6), 32u) << "bits per pixel";
    const std::uint32_t length = le32(ico, entry + 8);
    const std::uint32_t offset = le32(ico, entry + 12);
    // Widened to 64 bits so that a large offset plus length cannot wrap around and slip past the
    // bound.
    ASSERT_LE(std::uint64_t(offset) + length, ico.size());

    const auto shape = pngShape(std::span(ico).subspan(offset, length));
    ASSERT_TRUE(shape) << "each image is a PNG";
    EXPECT_EQ(shape->width, width);
    EXPECT_EQ(shape->height, height);
    EXPECT_TRUE(shape->rgba8);
    sizes.push_back(width);
  }
  // The entries must appear in exactly this ascending order.
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 128, 256}));
}

TEST(IconFiles, IcnsElementsFillTheFileAndHoldPngsOfTheirTypesSize) {
  const std::map<std::string, std::uint32_t> pixelsOfType = {
      {"icp4", 16},  {"icp5", 32}, {"icp6", 64}, {"ic07", 128},
      {"ic08", 256}, {"ic11", 32}, {"ic12", 64}, {"ic13", 256}};
  const Bytes icns = readIcon("icon.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  // The big-endian length after the magic must equal the whole file's size.
  EXPECT_EQ(be32(icns, 4), icns.size());

  std::vector<std::string> types;
  std::size_t at = 8;
  // Each element is a 4-character type and a big-endian length that counts those 8 header bytes.
  // That is why the length must be at least 8 and the PNG starts at at + 8.
  while (at + 8 <= icns.size()) {
    const std::string type(icns.begin() + at, icns.begin() + at + 4);
    const std::uint32_t length = be32(icns, at + 4);
    SCOPED_TRACE(type);
    ASSERT_GE(length, 8u);
    ASSERT_LE(at + length, icns.size());
    ASSERT_TRUE(pixelsOfType.contains(type));
    const auto shape = pngShape(std::span(icns).subspan(at + 8, length - 8));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, pixelsOfType.at(type));
    EXPECT_EQ(shape->height, pixelsOfType.at(type));
    types.push_back(type);
    at += length;
  }
  EXPECT_EQ(at, icns.size()) << "the elements end exactly at the end of the file";
  // There must be exactly as many elements as known types.
  EXPECT_EQ(types.size(), pixelsOfType.size());
}

TEST(IconFiles, WindowIconIsSixteenBySixteenRgbaWithVisiblePixels) {
  const Bytes rgba = readIcon("window-16.rgba");
  // Raw pixels with no header, 4 bytes each, so 1024 bytes.
  ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
  std::size_t opaque = 0;
  std::size_t clear = 0;
  for (std::size_t pixel = 0; pixel < 256; ++pixel) {
    const std::uint8_t alpha = rgba[pixel * 4 + 3];
    opaque += alpha == 255;
    clear += alpha == 0;
  }
  EXPECT_GT(opaque, 0u) << "the mark is drawn";
  EXPECT_GT(clear, 0u) << "the background is transparent";
}

}  // namespace
