#pragma once

#include <array>
#include <cstdint>

namespace gearloom {

// The window's icon: 16 × 16 pixels, 32-bit RGBA, rows top to bottom (1024 bytes).
struct WindowIcon {
  static constexpr int kSize = 16;
  std::array<std::uint8_t, kSize * kSize * 4> rgba;
};

// The product's icon, embedded at build time from icons/window-16.rgba (which
// scripts/make-icons.sh renders from icons/source.svg).
extern const WindowIcon kWindowIcon;

}  // namespace gearloom
