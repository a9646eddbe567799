#include "reminding/capture_sessions_win.h"

#include <windows.h>
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include "win/com.h"

namespace luvek {
namespace {

CaptureSession SessionOf(IAudioSessionControl& control) {
  CaptureSession session;
  AudioSessionState state = AudioSessionStateInactive;
  session.active = SUCCEEDED(control.GetState(&state)) && state == AudioSessionStateActive;
  win::ComPtr<IAudioSessionControl2> detailed;
  if (FAILED(control.QueryInterface(__uuidof(IAudioSessionControl2),
                                    reinterpret_cast<void**>(detailed.Put())))) {
    return session;  // with no process to name it is the system's, as far as we can tell
  }
  session.system_sounds = detailed->IsSystemSoundsSession() == S_OK;
  DWORD process_id = 0;
  // A session shared by several processes fails with AUDCLNT_S_NO_SINGLE_PROCESS and
  // still gives the first process.
  if (SUCCEEDED(detailed->GetProcessId(&process_id))) session.process_id = process_id;
  return session;
}

// False when the endpoint's sessions cannot be listed.
bool AddSessionsOf(IMMDevice& endpoint, std::vector<CaptureSession>& sessions) {
  win::ComPtr<IAudioSessionManager2> manager;
  if (FAILED(endpoint.Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr,
                               reinterpret_cast<void**>(manager.Put())))) {
    return false;
  }
  win::ComPtr<IAudioSessionEnumerator> listed;
  int count = 0;
  if (FAILED(manager->GetSessionEnumerator(listed.Put())) || FAILED(listed->GetCount(&count)))
    return false;
  for (int i = 0; i < count; ++i) {
    win::ComPtr<IAudioSessionControl> control;
    if (SUCCEEDED(listed->GetSession(i, control.Put())) && control)
      sessions.push_back(SessionOf(*control.Get()));
  }
  return true;
}

}  // namespace

std::optional<std::vector<CaptureSession>> MicrophoneSessions() {
  win::ComPtr<IMMDeviceEnumerator> devices;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                              __uuidof(IMMDeviceEnumerator),
                              reinterpret_cast<void**>(devices.Put())))) {
    return std::nullopt;
  }
  win::ComPtr<IMMDeviceCollection> endpoints;
  UINT count = 0;
  if (FAILED(devices->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, endpoints.Put())) ||
      FAILED(endpoints->GetCount(&count)) || count == 0) {
    return std::nullopt;
  }
  std::vector<CaptureSession> sessions;
  bool listed = false;
  for (UINT i = 0; i < count; ++i) {
    win::ComPtr<IMMDevice> endpoint;
    if (SUCCEEDED(endpoints->Item(i, endpoint.Put())) && endpoint)
      listed |= AddSessionsOf(*endpoint.Get(), sessions);
  }
  if (!listed) return std::nullopt;
  return sessions;
}

}  // namespace luvek
