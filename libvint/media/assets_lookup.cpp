#include "libvint/media/assets_lookup.h"

#include <atomic>

#include "libvint/core/boss.h"
#include "libvint/media/assets_manager.h"

namespace libvint {

namespace {

std::atomic<CAssetsManager*> g_assetsManagerOverride = nullptr;

}  // namespace

CAssetsManager* TndFindAssetsManager() {
  if (CAssetsManager* const set = g_assetsManagerOverride.load()) return set;
  CBoss* const boss = CBoss::FindInstance();
  return boss ? dynamic_cast<CAssetsManager*>(boss->GetAssetsManager()) : nullptr;
}

void TndSetAssetsManagerOverride(CAssetsManager* assetsManager) { g_assetsManagerOverride = assetsManager; }

}  // namespace libvint
