#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {

// `pattern` with %1 to %9 replaced by the values in their order, and %% by one %: the
// form of the program's texts that carry a name or a number, so that a language may
// put them where its sentences want them. A %n with no value stays as it is.
std::u16string FillIn(std::u16string_view pattern, std::span<const std::u16string_view> values);
inline std::u16string FillIn(std::u16string_view pattern,
                             std::initializer_list<std::u16string_view> values) {
  return FillIn(pattern, std::span<const std::u16string_view>(values.begin(), values.size()));
}

// A control's text marks its access key with '&' before it ("&Save"); "&&" is a plain
// '&'. The key, as Alt and that key type it (lower case), or none.
std::optional<char16_t> AccessKeyOf(std::u16string_view text);
// The text as it shows, without the mark.
std::u16string WithoutAccessKeyMark(std::u16string_view text);
// Gives the texts access keys among their letters that are not in `used`, as many texts
// as can have one (each the earliest letter that allows that), and adds the letters
// given to `used`; a text that cannot have one keeps none. For texts the program does
// not write itself, such as the names of the days.
std::vector<std::u16string> WithAccessKeys(const std::vector<std::u16string>& texts,
                                           std::u16string& used);

}  // namespace luvek
