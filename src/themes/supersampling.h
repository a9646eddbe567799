#pragma once

#include <cstdint>

namespace luvek {

// A made theme's layers are drawn this many times larger at most, without smoothing,
// and reduced: their edges come out anti-aliased the same way on every system.
inline constexpr int kMaxSupersampling = 4;

// The most pixels a supersampled coverage mask may have: 16 Mi, a 64 MiB bitmap at the
// 4 bytes a pixel GDI+ draws into. Pictures of up to 1 Mi pixels (2048 x 512, say; the
// maker's default text takes 262 x 47, two lines at 48 points 1506 x 311 at 200 %) are
// drawn 4 times larger, up to 4 Mi pixels twice, and larger ones at their own size,
// where the theme's size limit (kMaxPicturePixels) bounds the mask. The edges of such
// large letters are long and gently curved: 5 levels of coverage along them look as
// smooth as the 17 of four-fold supersampling.
inline constexpr std::uint64_t kSupersampledPixelBudget = 16ull << 20;

// How many times larger each side of a picture of this size is drawn: 4, 2 or 1, the
// largest within the budget (1 when even 2 is not).
int SupersamplingFor(int width, int height);

}  // namespace luvek
