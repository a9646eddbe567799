#pragma once

#include <cstddef>
#include <cstdint>

namespace luvek {

// The colour byte that the layered window receives for colour sample c at alpha a:
// floor(c * f), where f is the double nearest to a / 255 and the product is exact.
// The rounding of f decides the result whenever c * a is a multiple of 255, so this
// is not always floor(c * a / 255).
std::uint8_t PremultiplyChannel(std::uint8_t c, std::uint8_t a);

// Converts one picture row into premultiplied 32-bit pixels.
// bgr: 3 * width bytes (blue, green, red per pixel); alpha: width bytes;
// out: 4 * width bytes (blue, green, red, alpha per pixel). Buffers must not overlap.
void PremultiplyRow(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
                    std::size_t width);

// The instruction-set variants behind PremultiplyRow. It runs the fastest one the CPU
// supports; the functions below let tests and benchmarks run each variant on purpose,
// since a machine only ever exercises the one it picks.
enum class PremultiplyPath { kScalar, kSsse3, kAvx2 };

// Whether this CPU and operating system can run `path`. kScalar always can.
bool PremultiplyPathSupported(PremultiplyPath path);

// The variant PremultiplyRow uses on this machine.
PremultiplyPath ChosenPremultiplyPath();

// PremultiplyRow through the given variant. An unsupported variant falls back to kScalar.
void PremultiplyRowWith(PremultiplyPath path, const std::uint8_t* bgr, const std::uint8_t* alpha,
                        std::uint8_t* out, std::size_t width);

}  // namespace luvek
