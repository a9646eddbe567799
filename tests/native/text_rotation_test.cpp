#include "reminding/text_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace luvek {
namespace {

using Indices = std::vector<std::size_t>;

TextRotation::RandomSource Seeded(std::uint32_t seed) {
  return [engine = std::mt19937(seed)]() mutable { return static_cast<std::uint32_t>(engine()); };
}

TextRotation::Availability AllAvailable() {
  return [](std::size_t) { return true; };
}

TextRotation::Availability OnlyThese(Indices indices) {
  return [indices](std::size_t index) {
    return std::find(indices.begin(), indices.end(), index) != indices.end();
  };
}

// The indices of `showings` showings in a row, each told the one before.
Indices Showings(TextRotation& rotation, std::size_t count, TextOrder order, int showings,
                 const TextRotation::Availability& available,
                 std::optional<std::size_t> last = std::nullopt) {
  Indices shown;
  for (int i = 0; i < showings; ++i) {
    last = rotation.Next(count, order, last, available);
    if (!last) break;
    shown.push_back(*last);
  }
  return shown;
}

TEST(TextRotationTest, InOrderTakesTheNextAvailableTextAndWraps) {
  const struct {
    const char* what;
    std::size_t count;
    std::optional<std::size_t> last;
    Indices available;
    std::optional<std::size_t> next;
  } cases[] = {
      {"first showing", 3, std::nullopt, {0, 1, 2}, 0},
      {"after the first", 3, 0, {0, 1, 2}, 1},
      {"wraps after the last", 3, 2, {0, 1, 2}, 0},
      {"skips a removed theme", 4, 1, {0, 1, 3}, 3},
      {"skips and wraps", 4, 2, {1, 2}, 1},
      {"the only available one again", 4, 2, {2}, 2},
      {"first showing, first unavailable", 3, std::nullopt, {1, 2}, 1},
      {"one text", 1, 0, {0}, 0},
      {"last beyond a shrunk list", 3, 7, {0, 1, 2}, 0},
      {"last is the end of a shrunk list", 3, 3, {0, 1, 2}, 0},
      {"no texts", 0, std::nullopt, {}, std::nullopt},
      {"no texts, a last from before", 0, 4, {0}, std::nullopt},
      {"none available", 3, 1, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextRotation rotation(Seeded(1));
    EXPECT_EQ(rotation.Next(c.count, TextOrder::kInOrder, c.last, OnlyThese(c.available)), c.next);
  }
}

// Every round shows each available text once, the next round never opens with the text
// just shown, and rounds differ from one another.
TEST(TextRotationTest, ShuffledShowsEachTextOncePerRoundWithoutImmediateRepeats) {
  const struct {
    std::size_t count;
    Indices available;
  } cases[] = {
      {2, {0, 1}},    {3, {0, 1, 2}}, {7, {0, 1, 2, 3, 4, 5, 6}},
      {6, {0, 2, 5}},  // removed themes never show and do not lengthen a round
      {50, {}},        // filled below with every index
  };
  for (auto c : cases) {
    if (c.available.empty()) {
      for (std::size_t i = 0; i < c.count; ++i) c.available.push_back(i);
    }
    SCOPED_TRACE(c.count);
    for (std::uint32_t seed : {1u, 2u, 99u}) {
      TextRotation rotation(Seeded(seed));
      const std::size_t round = c.available.size();
      const int rounds = 200;
      const Indices shown = Showings(rotation, c.count, TextOrder::kShuffled,
                                     rounds * static_cast<int>(round), OnlyThese(c.available));
      ASSERT_EQ(shown.size(), rounds * round);
      std::set<Indices> orders;
      for (std::size_t start = 0; start < shown.size(); start += round) {
        Indices one_round(shown.begin() + start, shown.begin() + start + round);
        orders.insert(one_round);
        std::sort(one_round.begin(), one_round.end());
        ASSERT_EQ(one_round, c.available) << "round from showing " << start;
      }
      for (std::size_t i = 1; i < shown.size(); ++i) {
        ASSERT_NE(shown[i], shown[i - 1]) << "showing " << i;
      }
      // Two texts can only alternate; with more, rounds in one order are no shuffle.
      if (round > 2) EXPECT_GT(orders.size(), 1u);
    }
  }
}

// A random source that always gives the same number picks the same place among the
// candidates: the first round's last text would open the next one, unless it is left out.
TEST(TextRotationTest, ShuffledRoundDoesNotOpenWithTheTextJustShown) {
  for (std::uint32_t fixed : {0u, 1u, 2u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(fixed);
    TextRotation rotation([fixed] { return fixed; });
    const Indices shown = Showings(rotation, 3, TextOrder::kShuffled, 30, AllAvailable());
    ASSERT_EQ(shown.size(), 30u);
    for (std::size_t i = 1; i < shown.size(); ++i) ASSERT_NE(shown[i], shown[i - 1]) << i;
  }
  // A new rotation (the program started again) told the last text does not open with it.
  for (std::size_t last : {0u, 1u, 2u}) {
    TextRotation rotation([] { return 0u; });
    EXPECT_NE(rotation.Next(3, TextOrder::kShuffled, last, AllAvailable()), last);
  }
}

TEST(TextRotationTest, ShuffledWithOneNoneOrNoAvailableText) {
  TextRotation rotation(Seeded(5));
  EXPECT_EQ(Showings(rotation, 1, TextOrder::kShuffled, 4, AllAvailable()), (Indices{0, 0, 0, 0}));
  EXPECT_EQ(Showings(rotation, 4, TextOrder::kShuffled, 3, OnlyThese({2}), 2), (Indices{2, 2, 2}));
  EXPECT_EQ(rotation.Next(0, TextOrder::kShuffled, std::nullopt, AllAvailable()), std::nullopt);
  EXPECT_EQ(rotation.Next(0, TextOrder::kShuffled, 3, AllAvailable()), std::nullopt);
  EXPECT_EQ(rotation.Next(5, TextOrder::kShuffled, 1, OnlyThese({})), std::nullopt);
}

// Texts added and removed between showings, themes coming and going: every answer is
// an available index of the list as it is at that call, in either order.
TEST(TextRotationTest, ListChangingBetweenCallsStaysInRange) {
  std::mt19937 changes(7);
  for (TextOrder order : {TextOrder::kInOrder, TextOrder::kShuffled}) {
    TextRotation rotation(Seeded(3));
    std::optional<std::size_t> last;
    for (int call = 0; call < 5000; ++call) {
      const std::size_t count = changes() % 12;
      const std::uint32_t mask = changes();
      const auto available = [mask](std::size_t index) { return ((mask >> index) & 1) != 0; };
      const std::optional<std::size_t> next = rotation.Next(count, order, last, available);
      if (next) {
        ASSERT_LT(*next, count);
        ASSERT_TRUE(available(*next));
        last = next;  // sometimes beyond the next call's list, as after a removal
      }
    }
  }
}

// A list that shrinks in the middle of a round finishes the round with what is left,
// then starts a full round of the smaller list.
TEST(TextRotationTest, ShuffledRoundCarriesOnAfterTheListShrinks) {
  TextRotation rotation(Seeded(11));
  Indices shown = Showings(rotation, 6, TextOrder::kShuffled, 2, AllAvailable());
  ASSERT_EQ(shown.size(), 2u);
  const Indices after =
      Showings(rotation, 3, TextOrder::kShuffled, 20, AllAvailable(), shown.back());
  ASSERT_EQ(after.size(), 20u);
  const std::set<std::size_t> left_in_round = [&] {
    std::set<std::size_t> left{0, 1, 2};
    for (std::size_t index : shown) left.erase(index);
    return left;
  }();
  const std::set<std::size_t> first(after.begin(), after.begin() + left_in_round.size());
  EXPECT_EQ(first, left_in_round);
  for (std::size_t index : after) EXPECT_LT(index, 3u);
}

}  // namespace
}  // namespace luvek
