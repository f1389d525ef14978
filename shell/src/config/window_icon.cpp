/*
 * Rasterises a 16 × 16 gear icon with supersampling: each pixel takes 4 × 4 sample points. Alpha
 * is the share of samples inside the gear, and the colour blends brand blue toward white by the
 * share of covered samples that fall on the hub ring.
 */
#include "config/window_icon.h"

#include <cmath>
#include <numbers>

namespace gearloom {
namespace {

constexpr int kSamples = 4;  // per axis, for smooth edges
constexpr int kTeeth = 8;
constexpr double kRootRadius = 6.0;
constexpr double kTipRadius = 7.8;
constexpr double kHubOuter = 3.4;
constexpr double kHubInner = 1.8;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBrandBlue{0x0B, 0x57, 0xD0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

bool insideGear(double x, double y) {
  const double radius = std::hypot(x, y);
  const double angle = std::atan2(y, x);
  // cos(8θ) is positive on half of each 45° step, so the outline alternates eight teeth reaching
  // radius 7.8 with gaps at radius 6.
  const bool onTooth = std::cos(kTeeth * angle) > 0.0;
  return radius <= (onTooth ? kTipRadius : kRootRadius);
}

bool onHub(double x, double y) {
  const double radius = std::hypot(x, y);
  return radius <= kHubOuter && radius >= kHubInner;
}

}  // namespace

WindowIcon drawWindowIcon() {
  WindowIcon icon{};
  constexpr double kCentre = WindowIcon::kSize / 2.0;
  for (int row = 0; row < WindowIcon::kSize; ++row) {
    for (int column = 0; column < WindowIcon::kSize; ++column) {
      double covered = 0, white = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = column + (sx + 0.5) / kSamples - kCentre;
          const double y = row + (sy + 0.5) / kSamples - kCentre;
          if (!insideGear(x, y)) continue;
          covered += 1;
          if (onHub(x, y)) white += 1;
        }
      }
      const double total = kSamples * kSamples;
      // Samples in the hub hole count as covered but not white, so the hole shows blue; pixels
      // wholly outside the gear keep blue RGB at alpha 0.
      const double whiteShare = covered > 0 ? white / covered : 0;
      const auto mix = [whiteShare](double blue, double light) {
        return static_cast<std::uint8_t>(std::lround(blue + (light - blue) * whiteShare));
      };
      std::uint8_t* pixel = &icon.rgba[(row * WindowIcon::kSize + column) * 4];
      pixel[0] = mix(kBrandBlue.r, kWhite.r);
      pixel[1] = mix(kBrandBlue.g, kWhite.g);
      pixel[2] = mix(kBrandBlue.b, kWhite.b);
      // Example: with 8 of 16 samples covered and 4 of them on the hub, alpha is lround(127.5) =
      // 128 and red is 11 + 244 × 0.5 = 133.
      pixel[3] = static_cast<std::uint8_t>(std::lround(255 * covered / total));
    }
  }
  return icon;
}

}  // namespace gearloom
