#include "reminding/camera_activity_win.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "win/system_function.h"

namespace luvek {

// The monitor's callback: keeps the latest report of each camera, by its symbolic link,
// under a lock, as the reports come on another thread than the one that reads them.
class CameraActivity::Reports final
    : public win::ComObject<CameraActivity::Reports, win::IMFSensorActivitiesReportCallback> {
 public:
  Reports() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(win::IMFSensorActivitiesReportCallback);
  }

  // A report may name no camera at all; it still says that the monitor runs.
  HRESULT STDMETHODCALLTYPE OnActivitiesReport(win::IMFSensorActivitiesReport* report) override {
    ULONG count = 0;
    if (!report || FAILED(report->GetCount(&count))) return S_OK;
    std::map<std::wstring, std::vector<CaptureSession>> cameras;
    for (ULONG i = 0; i < count; ++i) {
      win::ComPtr<win::IMFSensorActivityReport> camera;
      if (SUCCEEDED(report->GetActivityReport(i, camera.Put())) && camera) {
        cameras[LinkOf(*camera.Get())] = StreamsOf(*camera.Get());
      }
    }
    {
      const std::lock_guard<std::mutex> held(lock_);
      reported_ = true;
      for (auto& [link, streams] : cameras) by_camera_[link] = std::move(streams);
    }
    if (event_) SetEvent(event_.Get());
    return S_OK;
  }

  HANDLE Event() const { return event_.Get(); }

  std::optional<std::vector<CaptureSession>> Streams() const {
    const std::lock_guard<std::mutex> held(lock_);
    if (!reported_) return std::nullopt;
    std::vector<CaptureSession> all;
    for (const auto& [link, streams] : by_camera_)
      all.insert(all.end(), streams.begin(), streams.end());
    return all;
  }

 private:
  friend class win::ComObject<CameraActivity::Reports, win::IMFSensorActivitiesReportCallback>;
  ~Reports() = default;

  static std::wstring LinkOf(win::IMFSensorActivityReport& camera) {
    wchar_t link[512] = {};
    ULONG written = 0;
    if (FAILED(camera.GetSymbolicLink(link, 512, &written))) return L"";
    return link;
  }

  static std::vector<CaptureSession> StreamsOf(win::IMFSensorActivityReport& camera) {
    std::vector<CaptureSession> streams;
    ULONG count = 0;
    if (FAILED(camera.GetProcessCount(&count))) return streams;
    for (ULONG i = 0; i < count; ++i) {
      win::ComPtr<win::IMFSensorProcessActivity> process;
      ULONG process_id = 0;
      BOOL streaming = FALSE;
      if (FAILED(camera.GetProcessActivity(i, process.Put())) || !process ||
          FAILED(process->GetProcessId(&process_id)) ||
          FAILED(process->GetStreamingState(&streaming))) {
        continue;
      }
      streams.push_back({static_cast<std::uint32_t>(process_id), streaming != FALSE, false});
    }
    return streams;
  }

  mutable std::mutex lock_;
  bool reported_ = false;
  std::map<std::wstring, std::vector<CaptureSession>> by_camera_;
  win::KernelHandle event_;
};

// Media Foundation's own DLL is loaded only where the monitor exists.
CameraActivity::CameraActivity()
    : sensor_group_(LoadLibraryExW(L"mfsensorgroup.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
  const auto create = win::FunctionIn<win::MFCreateSensorActivityMonitorFunction>(
      sensor_group_.Get(), "MFCreateSensorActivityMonitor");
  if (create)
    media_foundation_.Reset(LoadLibraryExW(L"mfplat.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  const auto startup =
      win::FunctionIn<win::MFStartupFunction>(media_foundation_.Get(), "MFStartup");
  started_ = create && startup &&
             SUCCEEDED(startup(win::kMediaFoundationVersion, win::kMediaFoundationLite));
  if (!started_) {
    Close();
    return;
  }
  reports_ = new Reports();
  if (!reports_->Event() || FAILED(create(reports_, monitor_.Put())) || !monitor_ ||
      FAILED(monitor_->Start())) {
    monitor_.Reset();
    Close();  // nothing of Media Foundation stays loaded for a monitor that does not run
  }
}

CameraActivity::~CameraActivity() {
  if (monitor_) monitor_->Stop();
  Close();
}

// The monitor holds its own reference to the callback, so a report still under way
// when it is stopped finds the callback there.
void CameraActivity::Close() {
  monitor_.Reset();
  if (reports_) std::exchange(reports_, nullptr)->Release();
  if (std::exchange(started_, false)) {
    if (const auto shutdown =
            win::FunctionIn<win::MFShutdownFunction>(media_foundation_.Get(), "MFShutdown")) {
      shutdown();
    }
  }
  sensor_group_.Reset();
  media_foundation_.Reset();
}

HANDLE CameraActivity::ReportEvent() const { return reports_ ? reports_->Event() : nullptr; }

std::optional<std::vector<CaptureSession>> CameraActivity::Streams() const {
  if (!monitor_ || !reports_) return std::nullopt;
  return reports_->Streams();
}

}  // namespace luvek
