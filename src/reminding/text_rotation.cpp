#include "reminding/text_rotation.h"

#include <algorithm>
#include <utility>

namespace luvek {

TextRotation::TextRotation(RandomSource random) : random_(std::move(random)) {}

std::optional<std::size_t> TextRotation::Next(std::size_t count, TextOrder order,
                                              std::optional<std::size_t> last,
                                              const Availability& available) {
  return order == TextOrder::kInOrder ? NextInOrder(count, last, available)
                                      : NextShuffled(count, last, available);
}

std::optional<std::size_t> TextRotation::NextInOrder(std::size_t count,
                                                     std::optional<std::size_t> last,
                                                     const Availability& available) const {
  // A last index the shrunk list no longer has starts again from the first text.
  const std::size_t start = (last && *last + 1 < count) ? *last + 1 : 0;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (start + step) % count;
    if (available(index)) return index;
  }
  return std::nullopt;
}

std::optional<std::size_t> TextRotation::NextShuffled(std::size_t count,
                                                      std::optional<std::size_t> last,
                                                      const Availability& available) {
  shown_in_round_.resize(count, false);
  const auto not_yet_shown = [&] {
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < count; ++index) {
      if (available(index) && !shown_in_round_[index]) indices.push_back(index);
    }
    return indices;
  };
  std::vector<std::size_t> candidates = not_yet_shown();
  if (candidates.empty()) {  // every available text had its turn
    std::fill(shown_in_round_.begin(), shown_in_round_.end(), false);
    candidates = not_yet_shown();
  }
  // A round opens (also the first one after a restart, told the last text by the caller)
  // with another text than the one just shown, unless that is the only one.
  const bool round_opens = std::none_of(shown_in_round_.begin(), shown_in_round_.end(),
                                        [](bool shown) { return shown; });
  if (round_opens && last && candidates.size() > 1) std::erase(candidates, *last);
  if (candidates.empty()) return std::nullopt;
  // Picking uniformly among the texts not yet shown gives every order of a round the
  // same chance; the modulo's bias is negligible for at most a few dozen texts.
  const std::size_t pick = candidates[random_() % candidates.size()];
  shown_in_round_[pick] = true;
  return pick;
}

}  // namespace luvek
