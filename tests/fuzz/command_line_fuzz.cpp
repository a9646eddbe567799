// Any command line, split argument by argument: measuring and filling must agree on
// every argument, stop at the same place, and never write past the measured length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/remote_command.h"

namespace {

constexpr char16_t kGuard = 0xFDD0;  // a noncharacter, so no input unit is mistaken for it

void Check(bool holds) {
  if (!holds) std::abort();
}

// The switches for the running program: a command read from the arguments travels and
// arrives as it was, and whatever bytes arrive are a command only in that form.
void CheckRemoteSwitches(const std::vector<std::u16string>& arguments, const std::uint8_t* data,
                         std::size_t size) {
  const std::vector<std::u16string> after_name(
      arguments.empty() ? arguments.begin() : arguments.begin() + 1, arguments.end());
  const luvek::RemoteSwitches read = luvek::ReadRemoteSwitches(after_name);
  if (read.outcome == luvek::RemoteSwitches::Outcome::kCommand) {
    const auto bytes = luvek::RemoteCommandBytes(read.command);
    const auto back =
        luvek::RemoteCommandFrom(luvek::kRemoteCommandTag, bytes.data(), bytes.size());
    Check(back && *back == read.command);
  }
  Check(read.outcome == luvek::RemoteSwitches::Outcome::kNotRemote || !after_name.empty());
  if (const auto arrived = luvek::RemoteCommandFrom(luvek::kRemoteCommandTag, data, size)) {
    const auto bytes = luvek::RemoteCommandBytes(*arrived);
    Check(size == bytes.size() && std::memcmp(bytes.data(), data, size) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes as UTF-16 units, the line ending at the first zero unit or at the end.
  std::u16string line(size / 2, u'\0');
  std::memcpy(line.data(), data, line.size() * 2);
  line.resize(std::char_traits<char16_t>::length(line.c_str()));

  const char16_t* measuring = line.c_str();
  const char16_t* filling = line.c_str();
  std::vector<std::u16string> arguments;
  for (;;) {
    int measured = -1;
    const bool found = luvek::NextCommandLineArg(measuring, nullptr, &measured);
    Check(measured >= 0 && (found || measured == 0));

    std::vector<char16_t> buffer(static_cast<std::size_t>(measured) + 4, kGuard);
    int filled = -1;
    Check(luvek::NextCommandLineArg(filling, buffer.data(), &filled) == found);
    Check(filled == measured && filling == measuring);
    for (std::size_t i = static_cast<std::size_t>(measured); i < buffer.size(); ++i) {
      Check(buffer[i] == kGuard);
    }
    if (!found) break;
    Check(measuring > line.c_str() || measured == 0);
    arguments.emplace_back(buffer.data(), static_cast<std::size_t>(measured));
  }
  Check(*measuring == u'\0');

  // The whole-line operations see the same arguments (the first is the program's name).
  const int count = luvek::CommandLineArgCount(line.c_str());
  Check(count == (arguments.empty() ? 0 : static_cast<int>(arguments.size()) - 1));
  for (int index = 1; index <= count + 1; ++index) {
    const std::u16string argument = luvek::CommandLineArg(line.c_str(), index);
    Check(argument == (index <= count ? arguments[static_cast<std::size_t>(index)] : u""));
  }
  CheckRemoteSwitches(arguments, data, size);
  return 0;
}
