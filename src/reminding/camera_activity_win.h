#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "reminding/device_use.h"
#include "win/com.h"
#include "win/handles.h"
#include "win/sensor_activity.h"

namespace luvek {

// Which processes stream from a camera now, as Media Foundation's sensor activity
// monitor reports it (Windows 10 2004 and later). Its reports come on a thread of
// Media Foundation's, at its start and whenever a camera starts or stops streaming to a
// process; ReportEvent is signalled after each. Where the monitor is missing (Wine,
// older Windows) or fails, Running is false and the consent store stands in.
class CameraActivity {
 public:
  CameraActivity();
  ~CameraActivity();
  CameraActivity(const CameraActivity&) = delete;
  CameraActivity& operator=(const CameraActivity&) = delete;

  bool Running() const { return static_cast<bool>(monitor_); }
  HANDLE ReportEvent() const;
  // Each process of each camera, streaming or not, as Core Audio's sessions are told
  // (active: streaming); none before the first report.
  std::optional<std::vector<CaptureSession>> Streams() const;

 private:
  class Reports;
  void Close();

  win::LoadedLibrary media_foundation_;
  win::LoadedLibrary sensor_group_;
  bool started_ = false;        // MFStartup succeeded
  Reports* reports_ = nullptr;  // one reference, released last
  win::ComPtr<win::IMFSensorActivityMonitor> monitor_;
};

}  // namespace luvek
