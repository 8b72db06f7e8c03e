#include "platform/platform_id.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<int32_t> g_platformId{kDesktopPlatformId};

}  // namespace

int32_t GetPlatformId() { return g_platformId.load(std::memory_order_relaxed); }

void UsePlatformIdForTests(int32_t platformId) { g_platformId.store(platformId, std::memory_order_relaxed); }

void UseSystemPlatformId() { g_platformId.store(kDesktopPlatformId, std::memory_order_relaxed); }

}  // namespace platform
