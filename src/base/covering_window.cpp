#include "base/covering_window.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace luvek {
namespace {

// Classes whose windows live only while the user looks at them: the system's menus and
// their shadows, the common tooltips and balloons, the XAML islands' menus and flyouts.
constexpr std::array<std::u16string_view, 4> kTransientClasses = {
    u"#32768", u"SysShadow", u"tooltips_class32", u"Xaml_WindowedPopupClass"};

bool SameClass(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  // Window class names are matched without regard to ASCII case, as the system does.
  const auto lower = [](char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  };
  return std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

Cover CoverOf(const WindowFacts& facts) {
  if (facts.cloaked) return Cover::kNothing;
  const bool transient_class =
      std::any_of(kTransientClasses.begin(), kTransientClasses.end(),
                  [&](std::u16string_view name) { return SameClass(name, facts.class_name); });
  if (transient_class || facts.thread_in_menu_mode) return Cover::kTransientPopup;
  if (facts.popup && (facts.tool_window || facts.no_activate)) return Cover::kTransientPopup;
  return Cover::kOrdinaryWindow;
}

Cover Combined(Cover a, Cover b) { return std::max(a, b); }

}  // namespace luvek
