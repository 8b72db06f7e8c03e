#pragma once

#include <cstdint>

// The id of the platform the client runs on: 1 is the desktop, which this
// client always is. Widgets take their touch-platform paths (fling runners)
// only when it is not 1, so tests switch it to reach those paths:
//   platform::UsePlatformIdForTests(2); ...; platform::UseSystemPlatformId();
namespace platform {

constexpr int32_t kDesktopPlatformId = 1;

// The platform id, or the one a test set; any thread.
int32_t GetPlatformId();
void UsePlatformIdForTests(int32_t platformId);
void UseSystemPlatformId();

}  // namespace platform
