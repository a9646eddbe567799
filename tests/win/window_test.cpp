// The window layer's promise: an error that escapes a message handler is shown in
// the error box with its message, and the program goes on.
#include "win/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/process_helpers.h"
#include "win/error.h"

namespace luvek {
namespace {

constexpr UINT kThrowOwnError = WM_APP;
constexpr UINT kThrowStandardError = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;

class FailingWindow : public win::Window {
 public:
  FailingWindow() {
    static const win::WindowClass window_class(L"LuvekFailingWindow", &win::Window::Procedure);
    win::WindowParams params;
    params.class_name = window_class.Name();
    CreateHandle(params);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == kThrowOwnError) throw win::Error(L"The theme file is locked");
    if (message == kThrowStandardError) throw std::runtime_error("picture rows are short");
    if (message == kAnswer) return 42;
    return Window::HandleMessage(message, wparam, lparam);
  }
};

TEST(WindowTest, ErrorEscapingAHandlerIsShownAndTheWindowGoesOn) {
  struct Case {
    UINT message;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {kThrowOwnError, L"The theme file is locked"},
      {kThrowStandardError, L"picture rows are short"},
  };
  FailingWindow window;
  for (const Case& c : cases) {
    std::wstring shown;
    std::thread dismiss([&shown] { shown = test::DismissBox(GetCurrentProcessId()); });
    SendMessageW(window.Handle(), c.message, 0, 0);
    dismiss.join();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(SendMessageW(window.Handle(), kAnswer, 0, 0), 42) << "the window still answers";
  }
}

}  // namespace
}  // namespace luvek
