#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace luvek {

// How a reminder's texts take turns, one text for each showing.
enum class TextOrder { kInOrder, kShuffled };

// Chooses the text of a reminder's next showing. The list of texts may change between
// calls (texts added or removed, themes taken out of the folder): each call is given
// the list's size as it is now and never answers an index outside it.
class TextRotation {
 public:
  // A source of random numbers, any 32-bit value; the caller injects it so that tests
  // can repeat a rotation exactly.
  using RandomSource = std::function<std::uint32_t()>;
  using Availability = std::function<bool(std::size_t index)>;

  explicit TextRotation(RandomSource random);

  // The index of the text to show next among `count` texts, or none when none is
  // available (the caller then shows the built-in text). `last` is the index shown
  // last, if any; `available` says whether a text can be shown (its theme is still
  // there). In order: the next available text after `last`, wrapping around. Shuffled:
  // every available text once, in a random order, before any comes again; a new round
  // does not start with `last` while another text is available.
  std::optional<std::size_t> Next(std::size_t count, TextOrder order,
                                  std::optional<std::size_t> last, const Availability& available);

 private:
  std::optional<std::size_t> NextInOrder(std::size_t count, std::optional<std::size_t> last,
                                         const Availability& available) const;
  std::optional<std::size_t> NextShuffled(std::size_t count, std::optional<std::size_t> last,
                                          const Availability& available);

  RandomSource random_;
  // Which texts the current shuffled round has shown, by index. A text added during a
  // round joins it; one removed leaves it. A list whose texts move to other indices
  // only makes a round less even, never longer.
  std::vector<bool> shown_in_round_;
};

}  // namespace luvek
