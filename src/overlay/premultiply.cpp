#include "overlay/premultiply.h"

#include <immintrin.h>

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

// floor(x / 255) for x < 65536 by a reciprocal multiply: 0x8081 / 2^23 exceeds 1 / 255 by
// so little (255 * 0x8081 = 2^23 + 127) that the error stays below 1 / 255, the smallest
// distance from a non-integral x / 255 to the next integer.
constexpr unsigned DivideBy255(unsigned x) { return (x * 0x8081u) >> 23; }

// The rule in the form every path computes: floor((c * a - d) / 255) with d = 1 where the
// double rounds down, clamped at zero. The exact product c * f falls short of c * a / 255
// by far less than 1 / 255, which only shows when c * a / 255 is a whole number (then
// the floor drops by one); taking one off c * a does exactly that and nothing else.
// c * a = 0 stays 0, hence the clamp.
inline std::uint8_t PremultiplySample(unsigned c, unsigned a, unsigned down) {
  const unsigned product = c * a;
  return static_cast<std::uint8_t>(DivideBy255(product > down ? product - down : 0));
}

void RowScalar(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
               std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    const unsigned a = alpha[x];
    const unsigned down = RoundsDown(a) ? 1 : 0;
    for (int channel = 0; channel < 3; ++channel) {
      out[4 * x + channel] = PremultiplySample(bgr[3 * x + channel], a, down);
    }
    out[4 * x + 3] = static_cast<std::uint8_t>(a);
  }
}

// ---------------------------------------------------------------------------------------
// SIMD paths. Both work on 16-bit lanes, four per pixel (blue, green, red, alpha), and
// apply the same formula as PremultiplySample. The alpha lane goes through the same
// arithmetic with colour 255 and d = 0, which yields a unchanged (255 * a / 255 = a), so
// no separate blend is needed.

constexpr char kZ = -128;  // a shuffle control byte with the top bit set writes zero

// 1 in each byte whose alpha rounds down, 0 elsewhere (see RoundsDown). The high nibble
// picks which bit of a the double drops first; for a < 32 the mask is 0, so the test
// "that bit is zero" always succeeds, as it should.
__attribute__((target("ssse3"))) inline __m128i RoundsDownBytes(__m128i a) {
  const __m128i bit_by_high_nibble = _mm_setr_epi8(0, 0, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(a, 4), _mm_set1_epi8(0x0F));
  const __m128i dropped = _mm_and_si128(a, _mm_shuffle_epi8(bit_by_high_nibble, high));
  return _mm_and_si128(_mm_cmpeq_epi8(dropped, _mm_setzero_si128()), _mm_set1_epi8(1));
}

__attribute__((target("avx2"))) inline __m256i RoundsDownBytes(__m256i a) {
  const __m256i bit_by_high_nibble = _mm256_setr_epi8(
      0, 0, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(a, 4), _mm256_set1_epi8(0x0F));
  const __m256i dropped = _mm256_and_si256(a, _mm256_shuffle_epi8(bit_by_high_nibble, high));
  return _mm256_and_si256(_mm256_cmpeq_epi8(dropped, _mm256_setzero_si256()),
                          _mm256_set1_epi8(1));
}

// Shuffle controls that spread two pixels over eight 16-bit lanes. `c` is the byte offset
// of the first pixel's blue in a 3-byte-per-pixel register, `a` the index of its alpha.
struct PairControls {
  char colour[16];  // blue, green, red; alpha lane left zero (set to 255 afterwards)
  char alpha[16];   // a in all four lanes
  char down[16];    // d in the three colour lanes, zero in the alpha lane
};

constexpr PairControls MakePairControls(int c, int a) {
  return {{char(c), kZ, char(c + 1), kZ, char(c + 2), kZ, kZ, kZ,  //
           char(c + 3), kZ, char(c + 4), kZ, char(c + 5), kZ, kZ, kZ},
          {char(a), kZ, char(a), kZ, char(a), kZ, char(a), kZ,  //
           char(a + 1), kZ, char(a + 1), kZ, char(a + 1), kZ, char(a + 1), kZ},
          {char(a), kZ, char(a), kZ, char(a), kZ, kZ, kZ,  //
           char(a + 1), kZ, char(a + 1), kZ, char(a + 1), kZ, kZ, kZ}};
}

// --- SSSE3: 16 pixels per step (48 colour bytes, 16 alpha bytes, 64 output bytes) ---

__attribute__((target("ssse3"))) inline __m128i Load(const char (&bytes)[16]) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// floor((c * a - d) / 255) per lane; mulhi by 0x8081 then >> 7 is DivideBy255.
__attribute__((target("ssse3"))) inline __m128i PremultiplyLanes(__m128i c, __m128i a,
                                                                  __m128i d) {
  const __m128i product = _mm_subs_epu16(_mm_mullo_epi16(c, a), d);  // clamps at zero
  return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<short>(0x8081))),
                        7);
}

// Two pixels: colour bytes from `colour` at controls.colour, alpha and d from `alpha`/`down`.
__attribute__((target("ssse3"))) inline __m128i PremultiplyPair(__m128i colour, __m128i alpha,
                                                                 __m128i down,
                                                                 const PairControls& controls) {
  const __m128i alpha_lane_255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  const __m128i c = _mm_or_si128(_mm_shuffle_epi8(colour, Load(controls.colour)), alpha_lane_255);
  const __m128i a = _mm_shuffle_epi8(alpha, Load(controls.alpha));
  const __m128i d = _mm_shuffle_epi8(down, Load(controls.down));
  return PremultiplyLanes(c, a, d);
}

// Four pixels whose 12 colour bytes start at byte 0 of `colour`; `first` is the index of
// the first one's alpha.
template <int kFirst>
__attribute__((target("ssse3"))) inline __m128i PremultiplyQuad(__m128i colour, __m128i alpha,
                                                                 __m128i down) {
  static constexpr PairControls kLow = MakePairControls(0, kFirst);
  static constexpr PairControls kHigh = MakePairControls(6, kFirst + 2);
  return _mm_packus_epi16(PremultiplyPair(colour, alpha, down, kLow),
                          PremultiplyPair(colour, alpha, down, kHigh));
}

__attribute__((target("ssse3"))) void Block16Ssse3(const std::uint8_t* bgr,
                                                   const std::uint8_t* alpha,
                                                   std::uint8_t* out) {
  const auto load = [](const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  const __m128i c0 = load(bgr), c1 = load(bgr + 16), c2 = load(bgr + 32);
  const __m128i a = load(alpha);
  const __m128i d = RoundsDownBytes(a);
  // Realign so that each group of four pixels (12 bytes at 0, 12, 24, 36) starts at byte 0.
  const __m128i q0 = c0;
  const __m128i q1 = _mm_alignr_epi8(c1, c0, 12);
  const __m128i q2 = _mm_alignr_epi8(c2, c1, 8);
  const __m128i q3 = _mm_srli_si128(c2, 4);
  const auto store = [out](int i, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), v);
  };
  store(0, PremultiplyQuad<0>(q0, a, d));
  store(1, PremultiplyQuad<4>(q1, a, d));
  store(2, PremultiplyQuad<8>(q2, a, d));
  store(3, PremultiplyQuad<12>(q3, a, d));
}

__attribute__((target("ssse3"))) void RowSsse3(const std::uint8_t* bgr,
                                               const std::uint8_t* alpha, std::uint8_t* out,
                                               std::size_t width) {
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) Block16Ssse3(bgr + 3 * x, alpha + x, out + 4 * x);
  RowScalar(bgr + 3 * x, alpha + x, out + 4 * x, width - x);
}

// --- AVX2: 16 pixels per step, as two registers of eight pixels ---
// AVX2 shuffles stay within 128-bit halves, so each half holds four pixels: the low half
// pixels 0..3 of the eight, the high half pixels 4..7. The packed result then comes out
// in pixel order without any cross-half moves.

// The controls for two pixels in each half: `low` for the low half, `high` for the high.
struct PairControls2 {
  char colour[32], alpha[32], down[32];
};

constexpr PairControls2 Join(const PairControls& low, const PairControls& high) {
  PairControls2 joined{};
  for (int i = 0; i < 16; ++i) {
    joined.colour[i] = low.colour[i], joined.colour[16 + i] = high.colour[i];
    joined.alpha[i] = low.alpha[i], joined.alpha[16 + i] = high.alpha[i];
    joined.down[i] = low.down[i], joined.down[16 + i] = high.down[i];
  }
  return joined;
}

__attribute__((target("avx2"))) inline __m256i Load(const char (&bytes)[32]) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

__attribute__((target("avx2"))) inline __m256i PremultiplyLanes(__m256i c, __m256i a,
                                                                 __m256i d) {
  const __m256i product = _mm256_subs_epu16(_mm256_mullo_epi16(c, a), d);
  return _mm256_srli_epi16(
      _mm256_mulhi_epu16(product, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i PremultiplyPair(__m256i colour, __m256i alpha,
                                                                __m256i down,
                                                                const PairControls2& controls) {
  const __m256i alpha_lane_255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255,  //
                                                   0, 0, 0, 255, 0, 0, 0, 255);
  const __m256i c =
      _mm256_or_si256(_mm256_shuffle_epi8(colour, Load(controls.colour)), alpha_lane_255);
  const __m256i a = _mm256_shuffle_epi8(alpha, Load(controls.alpha));
  const __m256i d = _mm256_shuffle_epi8(down, Load(controls.down));
  return PremultiplyLanes(c, a, d);
}

// Eight pixels starting at pixel kFirst of the block. The high half of `colour` was
// loaded 8 bytes on (not 12), so its first pixel sits at byte 4: loading 12 bytes on
// would read 4 bytes past the block.
template <int kFirst>
__attribute__((target("avx2"))) inline __m256i PremultiplyOctet(__m256i colour, __m256i alpha,
                                                                 __m256i down) {
  static constexpr PairControls2 kPixels01 =
      Join(MakePairControls(0, kFirst), MakePairControls(4, kFirst + 4));
  static constexpr PairControls2 kPixels23 =
      Join(MakePairControls(6, kFirst + 2), MakePairControls(10, kFirst + 6));
  return _mm256_packus_epi16(PremultiplyPair(colour, alpha, down, kPixels01),
                             PremultiplyPair(colour, alpha, down, kPixels23));
}

__attribute__((target("avx2"))) void Block16Avx2(const std::uint8_t* bgr,
                                                 const std::uint8_t* alpha,
                                                 std::uint8_t* out) {
  const auto load = [](const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  const __m256i colour0 = _mm256_setr_m128i(load(bgr), load(bgr + 8));
  const __m256i colour1 = _mm256_setr_m128i(load(bgr + 24), load(bgr + 32));
  const __m256i a = _mm256_broadcastsi128_si256(load(alpha));  // all 16 alphas in each half
  const __m256i d = RoundsDownBytes(a);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), PremultiplyOctet<0>(colour0, a, d));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), PremultiplyOctet<8>(colour1, a, d));
}

__attribute__((target("avx2"))) void RowAvx2(const std::uint8_t* bgr, const std::uint8_t* alpha,
                                             std::uint8_t* out, std::size_t width) {
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) Block16Avx2(bgr + 3 * x, alpha + x, out + 4 * x);
  RowScalar(bgr + 3 * x, alpha + x, out + 4 * x, width - x);
}

// ---------------------------------------------------------------------------------------

using RowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*,
                             std::size_t);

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
  static const PremultiplyPath chosen = PremultiplyPathSupported(PremultiplyPath::kAvx2)
                                            ? PremultiplyPath::kAvx2
                                        : PremultiplyPathSupported(PremultiplyPath::kSsse3)
                                            ? PremultiplyPath::kSsse3
                                            : PremultiplyPath::kScalar;
  return chosen;
}

void PremultiplyRow(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
                    std::size_t width) {
  static const RowFunction row = FunctionFor(ChosenPremultiplyPath());
  row(bgr, alpha, out, width);
}

void PremultiplyRowWith(PremultiplyPath path, const std::uint8_t* bgr,
                        const std::uint8_t* alpha, std::uint8_t* out, std::size_t width) {
  FunctionFor(path)(bgr, alpha, out, width);
}

}  // namespace luvek
