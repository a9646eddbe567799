#pragma once

// The notification states that Windows publishes in ntdll (WNF) and the functions that
// read and follow them. Windows documents neither; the forms here are those its users
// have long relied on. The program looks the functions up by name: Wine and older
// Windows have none.
#include <windows.h>

namespace luvek::win {

// A state's name: two ULONGs, passed by value as one 64-bit number.
using PublishedStateName = ULONGLONG;
using PublishedStateStamp = ULONG;  // how many times the state changed

// WNF_SHEL_QUIETHOURS_ACTIVE_PROFILE_CHANGED: the Do Not Disturb (Focus Assist) profile
// in effect (Windows 10 1803 and later).
inline constexpr PublishedStateName kQuietHoursProfileState = 0x0D83063EA3BF1C75ULL;

// NtQueryWnfStateData: the state's data and change stamp; `size` is the buffer's on the
// way in, the data's on the way out.
using QueryPublishedStateFunction = LONG(NTAPI*)(const PublishedStateName* name, const GUID* type,
                                                 const void* scope, PublishedStateStamp* stamp,
                                                 void* buffer, ULONG* size);
// Called on a worker thread of ntdll's with the state's new data.
using PublishedStateCallback = LONG(NTAPI*)(PublishedStateName name, PublishedStateStamp stamp,
                                            GUID* type, void* context, const void* buffer,
                                            ULONG size);
// RtlSubscribeWnfStateChangeNotification: calls `callback` for each change after `stamp`.
using SubscribeToPublishedStateFunction = LONG(NTAPI*)(void** subscription, PublishedStateName name,
                                                       PublishedStateStamp stamp,
                                                       PublishedStateCallback callback,
                                                       void* context, const GUID* type,
                                                       ULONG serialization_group, ULONG unknown);
// RtlUnsubscribeWnfStateChangeNotification.
using UnsubscribeFromPublishedStateFunction = LONG(NTAPI*)(void* subscription);

inline constexpr char kQueryPublishedStateName[] = "NtQueryWnfStateData";
inline constexpr char kSubscribeToPublishedStateName[] = "RtlSubscribeWnfStateChangeNotification";
inline constexpr char kUnsubscribeFromPublishedStateName[] =
    "RtlUnsubscribeWnfStateChangeNotification";

}  // namespace luvek::win
