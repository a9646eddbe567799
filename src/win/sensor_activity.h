#pragma once

// Media Foundation's sensor activity monitor (mfsensorgroup.dll, Windows 10 2004 and
// later), as Windows' SDK declares it in mfidl.h; mingw-w64's headers lack it. The
// program looks its functions up by name: Wine and older Windows have none.
#include <windows.h>
#include <unknwn.h>

namespace luvek::win {

enum class SensorDeviceMode : int { kController = 0, kShared = 1 };

struct IMFSensorProcessActivity : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetProcessId(ULONG* process_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStreamingState(BOOL* streaming) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStreamingMode(SensorDeviceMode* mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetReportTime(FILETIME* time) = 0;
};

struct IMFSensorActivityReport : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetFriendlyName(LPWSTR name, ULONG capacity,
                                                    ULONG* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSymbolicLink(LPWSTR link, ULONG capacity,
                                                    ULONG* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProcessCount(ULONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProcessActivity(ULONG index,
                                                       IMFSensorProcessActivity** activity) = 0;
};

struct IMFSensorActivitiesReport : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetActivityReport(ULONG index,
                                                      IMFSensorActivityReport** report) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  GetActivityReportByDeviceName(LPCWSTR link, IMFSensorActivityReport** report) = 0;
};

struct IMFSensorActivitiesReportCallback : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnActivitiesReport(IMFSensorActivitiesReport* report) = 0;
};

struct IMFSensorActivityMonitor : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
};

using MFCreateSensorActivityMonitorFunction = HRESULT(WINAPI*)(
    IMFSensorActivitiesReportCallback* callback, IMFSensorActivityMonitor** monitor);
using MFStartupFunction = HRESULT(WINAPI*)(ULONG version, DWORD flags);
using MFShutdownFunction = HRESULT(WINAPI*)();

// MF_VERSION of Windows 7 and later, and MFSTARTUP_LITE: no sockets.
inline constexpr ULONG kMediaFoundationVersion = 0x00020070;
inline constexpr DWORD kMediaFoundationLite = 1;

}  // namespace luvek::win

__CRT_UUID_DECL(luvek::win::IMFSensorProcessActivity, 0x39dc7f4a, 0xb141, 0x4719, 0x81, 0x3c, 0xa7,
                0xf4, 0x61, 0x62, 0xa2, 0xb8)
__CRT_UUID_DECL(luvek::win::IMFSensorActivityReport, 0x3e8c4be1, 0xa8c2, 0x4528, 0x90, 0xde, 0x28,
                0x51, 0xbd, 0xe5, 0xfe, 0xad)
__CRT_UUID_DECL(luvek::win::IMFSensorActivitiesReport, 0x683f7a5e, 0x4a19, 0x43cd, 0xb1, 0xa9, 0xdb,
                0xf4, 0xab, 0x3f, 0x77, 0x77)
__CRT_UUID_DECL(luvek::win::IMFSensorActivitiesReportCallback, 0xde5072ee, 0xdbe3, 0x46dc, 0x8a,
                0x87, 0xb6, 0xf6, 0x31, 0x19, 0x47, 0x51)
__CRT_UUID_DECL(luvek::win::IMFSensorActivityMonitor, 0xd0cef145, 0xb3f4, 0x4340, 0xa2, 0xe5, 0x7a,
                0x50, 0x80, 0xca, 0x05, 0xcb)
