#include "win/gdiplus.h"

#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {
namespace {

class GdiplusSession {
 public:
  GdiplusSession() {
    const Gdiplus::GdiplusStartupInput input;
    status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  ~GdiplusSession() {
    if (status_ == Gdiplus::Ok) Gdiplus::GdiplusShutdown(token_);
  }
  bool Started() const { return status_ == Gdiplus::Ok; }

 private:
  ULONG_PTR token_ = 0;
  Gdiplus::Status status_ = Gdiplus::GenericError;
};

}  // namespace

void EnsureGdiplus() {
  static const GdiplusSession session;
  if (!session.Started()) throw Error(Text(IDS_GDIPLUS_CANNOT_START));
}

}  // namespace luvek::win
