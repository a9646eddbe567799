#include "image/premultiply.h"

#include <immintrin.h>

#include <array>

namespace luvek {
namespace {

// Whether the double nearest to a / 255 lies below a / 255.
//
// a / 255 = a/256 + a/256^2 + ..., so in binary it is the byte a repeated forever. A
// double keeps 53 bits from the leading one; the first bit it drops is therefore a bit
// of a itself, and the bits after it are never all zero, so there are no ties: a zero
// there means the value was rounded down. With the leading one at bit k of a, the
// dropped bit is bit k - 5 for k >= 5 (bit 0, 1 or 2 for a in 32..63, 64..127, 128..255)
// and bit k + 3 for smaller a, which lies above the leading one and so is always zero.
constexpr bool RoundsDown(unsigned a) {
  if (a < 32) return true;
  const unsigned first_dropped = a >= 128 ? 4u : a >= 64 ? 2u : 1u;
  return (a & first_dropped) == 0;
}

// RoundsDown as a table: picture alphas vary from pixel to pixel, and the branches above
// would be mispredicted about every other time.
constexpr std::array<std::uint8_t, 256> kRoundsDown = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned a = 0; a < 256; ++a) table[a] = RoundsDown(a) ? 1 : 0;
  return table;
}();

// floor(x / 255) for x < 65536 by a reciprocal multiply: 0x8081 / 2^23 exceeds 1 / 255 by
// so little (255 * 0x8081 = 2^23 + 127) that the error stays below 1 / 255, the smallest
// distance from a non-integral x / 255 to the next integer.
constexpr unsigned DivideBy255(unsigned x) { return (x * 0x8081u) >> 23; }

// floor((c * a - d) / 255) with d = 1 where the double rounds down, clamped at zero. The
// exact product c * f falls short of c * a / 255 by far less than 1 / 255, which only
// shows when c * a / 255 is a whole number (the floor then drops by one); taking one off
// c * a does exactly that and nothing else. c * a = 0 must stay 0, hence the clamp.
inline std::uint8_t PremultiplySample(unsigned c, unsigned a, unsigned down) {
  const unsigned product = c * a;
  return static_cast<std::uint8_t>(DivideBy255(product > down ? product - down : 0));
}

void RowScalar(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
               std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    const unsigned a = alpha[x];
    const unsigned down = kRoundsDown[a];
    for (int channel = 0; channel < 3; ++channel) {
      out[4 * x + channel] = PremultiplySample(bgr[3 * x + channel], a, down);
    }
    out[4 * x + 3] = static_cast<std::uint8_t>(a);
  }
}

// ---------------------------------------------------------------------------------------
// SIMD paths: 16 pixels per step, in 16-bit lanes, four lanes per pixel (blue, green,
// red, alpha). Each lane computes floor(x * y / 2^24), the top byte of a 16 x 16-bit
// product, with
//   x = 257 * c       the sample in both bytes of the lane, which one byte shuffle makes;
//   y = 256 * a + e   e = 0 where the double for a rounds down, 1 where it rounds up.
// Since 257 * 256 * 255 = 2^24 - 256,
//   x * y / 2^24 = c * a / 255 - c * a / (255 * 2^16) + e * 257 * c / 2^24.
// With e = 0 this falls short of c * a / 255 by less than 1 / 255 and by more than 0
// whenever c * a > 0, so the floor drops by one exactly where c * a is a positive
// multiple of 255: the rounded-down case of the rule. With e = 1 the last term outweighs
// the shortfall and leaves an excess below 1 / 255, so the floor is floor(c * a / 255).
// Compared with multiplying, subtracting d and dividing by 255, this is a single
// multiply per lane, and both factors come straight out of byte shuffles.
// The alpha lane takes x = 0xFFFF (colour 255) and y = 257 * a, which gives a itself:
// 0xFFFF * 257 = 2^24 + 65279, and 65279 * a < 2^24.

// 1 in each byte whose alpha rounds up, 0 where it rounds down (see RoundsDown). The high
// nibble picks which bit of a the double drops first; for a < 32 the mask is 0, so those
// alphas always count as rounding down.
__attribute__((target("ssse3"))) inline __m128i RoundsUpBytes(__m128i a) {
  const __m128i bit_by_high_nibble = _mm_setr_epi8(0, 0, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(a, 4), _mm_set1_epi8(0x0F));
  const __m128i dropped = _mm_and_si128(a, _mm_shuffle_epi8(bit_by_high_nibble, high));
  return _mm_min_epu8(dropped, _mm_set1_epi8(1));
}

__attribute__((target("avx2"))) inline __m256i RoundsUpBytes(__m256i a) {
  const __m256i bit_by_high_nibble =
      _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 0, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4));
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(a, 4), _mm256_set1_epi8(0x0F));
  const __m256i dropped = _mm256_and_si256(a, _mm256_shuffle_epi8(bit_by_high_nibble, high));
  return _mm256_min_epu8(dropped, _mm256_set1_epi8(1));
}

// Shuffle controls that spread two pixels over eight 16-bit lanes.
// `colour`: byte of the first pixel's blue in a register of 3-byte pixels;
// `factor`: index of the first pixel's (e, a) pair in a register of such pairs;
// `spare`: a byte of the colour register set to 0xFF, for the alpha lane's x.
struct PairControls {
  char x[16];
  char y[16];
};

constexpr PairControls MakePairControls(int colour, int factor, int spare) {
  PairControls controls{};
  for (int pixel = 0; pixel < 2; ++pixel) {
    char* x = controls.x + 8 * pixel;
    char* y = controls.y + 8 * pixel;
    const char e = static_cast<char>(2 * (factor + pixel));
    const char a = static_cast<char>(e + 1);
    for (int channel = 0; channel < 3; ++channel) {
      x[2 * channel] = x[2 * channel + 1] = static_cast<char>(colour + 3 * pixel + channel);
      y[2 * channel] = e;
      y[2 * channel + 1] = a;
    }
    x[6] = x[7] = static_cast<char>(spare);
    y[6] = y[7] = a;
  }
  return controls;
}

// --- SSSE3: four registers of four pixels ---

__attribute__((target("ssse3"))) inline __m128i Load(const void* bytes) {
  return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

__attribute__((target("ssse3"))) inline __m128i PremultiplyPair(__m128i colour, __m128i factors,
                                                                const PairControls& controls) {
  const __m128i x = _mm_shuffle_epi8(colour, Load(controls.x));
  const __m128i y = _mm_shuffle_epi8(factors, Load(controls.y));
  return _mm_srli_epi16(_mm_mulhi_epu16(x, y), 8);
}

// Four pixels whose 12 colour bytes start at byte 0 of `colour`, with 0xFF in byte 12;
// kFactor is the index of the first one's (e, a) pair in `factors`.
template <int kFactor>
__attribute__((target("ssse3"))) inline __m128i PremultiplyQuad(__m128i colour, __m128i factors) {
  static constexpr PairControls kPixels01 = MakePairControls(0, kFactor, 12);
  static constexpr PairControls kPixels23 = MakePairControls(6, kFactor + 2, 12);
  return _mm_packus_epi16(PremultiplyPair(colour, factors, kPixels01),
                          PremultiplyPair(colour, factors, kPixels23));
}

__attribute__((target("ssse3"), always_inline)) inline void Block16Ssse3(const std::uint8_t* bgr,
                                                                         const std::uint8_t* alpha,
                                                                         std::uint8_t* out) {
  const __m128i c0 = Load(bgr), c1 = Load(bgr + 16), c2 = Load(bgr + 32);
  // Realign so that each group of four pixels (12 bytes at 0, 12, 24, 36) starts at
  // byte 0, and fill the four bytes behind it with 0xFF for the alpha lanes.
  const __m128i spare = _mm_setr_epi32(0, 0, 0, -1);
  const __m128i q0 = _mm_or_si128(c0, spare);
  const __m128i q1 = _mm_or_si128(_mm_alignr_epi8(c1, c0, 12), spare);
  const __m128i q2 = _mm_or_si128(_mm_alignr_epi8(c2, c1, 8), spare);
  const __m128i q3 = _mm_or_si128(_mm_srli_si128(c2, 4), spare);

  const __m128i a = Load(alpha);
  const __m128i e = RoundsUpBytes(a);
  // (e, a) byte pairs, pixel i at bytes 2i and 2i + 1: pixels 0..7, then 8..15.
  const __m128i factors_low = _mm_unpacklo_epi8(e, a);
  const __m128i factors_high = _mm_unpackhi_epi8(e, a);

  const auto store = [out](int i, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), v);
  };
  store(0, PremultiplyQuad<0>(q0, factors_low));
  store(1, PremultiplyQuad<4>(q1, factors_low));
  store(2, PremultiplyQuad<0>(q2, factors_high));
  store(3, PremultiplyQuad<4>(q3, factors_high));
}

// --- AVX2: two registers of eight pixels ---
// AVX2 shuffles stay within 128-bit halves, so each half holds four pixels: the low half
// pixels 0..3 of the eight, the high half pixels 4..7. The packed result then comes out
// in pixel order without any cross-half moves. The high half is loaded 8 bytes on, not
// 12, so that no load reaches past the block; its pixels start at byte 4, and bytes 0..3
// are the spare ones.

struct PairControls2 {
  char x[32];
  char y[32];
};

constexpr PairControls2 Join(const PairControls& low, const PairControls& high) {
  PairControls2 joined{};
  for (int i = 0; i < 16; ++i) {
    joined.x[i] = low.x[i], joined.x[16 + i] = high.x[i];
    joined.y[i] = low.y[i], joined.y[16 + i] = high.y[i];
  }
  return joined;
}

__attribute__((target("avx2"))) inline __m256i Load256(const void* bytes) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) inline __m256i PremultiplyPair(__m256i colour, __m256i factors,
                                                               const PairControls2& controls) {
  const __m256i x = _mm256_shuffle_epi8(colour, Load256(controls.x));
  const __m256i y = _mm256_shuffle_epi8(factors, Load256(controls.y));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, y), 8);
}

// Eight pixels: colour as described above, factors of pixels 0..7 in both halves.
__attribute__((target("avx2"))) inline __m256i PremultiplyOctet(__m256i colour, __m256i factors) {
  static constexpr PairControls2 kPixels01 =
      Join(MakePairControls(0, 0, 12), MakePairControls(4, 4, 0));
  static constexpr PairControls2 kPixels23 =
      Join(MakePairControls(6, 2, 12), MakePairControls(10, 6, 0));
  return _mm256_packus_epi16(PremultiplyPair(colour, factors, kPixels01),
                             PremultiplyPair(colour, factors, kPixels23));
}

__attribute__((target("avx2"))) inline __m256i LoadOctet(const std::uint8_t* bgr) {
  const __m256i spare = _mm256_setr_epi32(0, 0, 0, -1, -1, 0, 0, 0);
  return _mm256_or_si256(_mm256_setr_m128i(Load(bgr), Load(bgr + 8)), spare);
}

__attribute__((target("avx2"), always_inline)) inline void Block16Avx2(const std::uint8_t* bgr,
                                                                       const std::uint8_t* alpha,
                                                                       std::uint8_t* out) {
  const __m256i a = _mm256_broadcastsi128_si256(Load(alpha));  // all 16 alphas in each half
  const __m256i e = RoundsUpBytes(a);
  // (e, a) byte pairs, pixel i at bytes 2i and 2i + 1: pixels 0..7, then 8..15.
  const __m256i factors_low = _mm256_unpacklo_epi8(e, a);
  const __m256i factors_high = _mm256_unpackhi_epi8(e, a);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      PremultiplyOctet(LoadOctet(bgr), factors_low));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                      PremultiplyOctet(LoadOctet(bgr + 24), factors_high));
}

// --- Rows ---
// Whole blocks of 16 pixels; the last block is aligned to the end of the row, overlapping
// the one before it. Rewriting those bytes with the same values is harmless (the output
// does not overlap the input) and much faster than finishing the row one pixel at a time.
// Rows narrower than a block go the scalar way. (The loop is written out in each variant
// so that the block is inlined: a plain function cannot inline code of a wider target.)

__attribute__((target("ssse3"))) void RowSsse3(const std::uint8_t* bgr, const std::uint8_t* alpha,
                                               std::uint8_t* out, std::size_t width) {
  if (width < 16) return RowScalar(bgr, alpha, out, width);
  for (std::size_t x = 0; x + 16 < width; x += 16) {
    Block16Ssse3(bgr + 3 * x, alpha + x, out + 4 * x);
  }
  const std::size_t last = width - 16;
  Block16Ssse3(bgr + 3 * last, alpha + last, out + 4 * last);
}

__attribute__((target("avx2"))) void RowAvx2(const std::uint8_t* bgr, const std::uint8_t* alpha,
                                             std::uint8_t* out, std::size_t width) {
  if (width < 16) return RowScalar(bgr, alpha, out, width);
  for (std::size_t x = 0; x + 16 < width; x += 16) {
    Block16Avx2(bgr + 3 * x, alpha + x, out + 4 * x);
  }
  const std::size_t last = width - 16;
  Block16Avx2(bgr + 3 * last, alpha + last, out + 4 * last);
}

// ---------------------------------------------------------------------------------------

using RowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t);

RowFunction FunctionFor(PremultiplyPath path) {
  if (!PremultiplyPathSupported(path)) return RowScalar;
  switch (path) {
    case PremultiplyPath::kAvx2:
      return RowAvx2;
    case PremultiplyPath::kSsse3:
      return RowSsse3;
    case PremultiplyPath::kScalar:
      break;
  }
  return RowScalar;
}

}  // namespace

std::uint8_t PremultiplyChannel(std::uint8_t c, std::uint8_t a) {
  const unsigned product = unsigned{c} * a;
  const bool whole = product != 0 && product % 255 == 0;
  return static_cast<std::uint8_t>(product / 255 - (whole && RoundsDown(a) ? 1 : 0));
}

bool PremultiplyPathSupported(PremultiplyPath path) {
  __builtin_cpu_init();
  switch (path) {
    case PremultiplyPath::kAvx2:
      return __builtin_cpu_supports("avx2");  // also checks that the OS saves YMM state
    case PremultiplyPath::kSsse3:
      return __builtin_cpu_supports("ssse3");
    case PremultiplyPath::kScalar:
      return true;
  }
  return false;
}

PremultiplyPath ChosenPremultiplyPath() {
  static const PremultiplyPath chosen =
      PremultiplyPathSupported(PremultiplyPath::kAvx2)    ? PremultiplyPath::kAvx2
      : PremultiplyPathSupported(PremultiplyPath::kSsse3) ? PremultiplyPath::kSsse3
                                                          : PremultiplyPath::kScalar;
  return chosen;
}

void PremultiplyRow(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
                    std::size_t width) {
  static const RowFunction row = FunctionFor(ChosenPremultiplyPath());
  row(bgr, alpha, out, width);
}

void PremultiplyRowWith(PremultiplyPath path, const std::uint8_t* bgr, const std::uint8_t* alpha,
                        std::uint8_t* out, std::size_t width) {
  FunctionFor(path)(bgr, alpha, out, width);
}

}  // namespace luvek
