#include "libvint/core/localizer_lookup.h"

#include <atomic>

#include "libvint/core/boss.h"

namespace libvint {

namespace {

std::atomic<CLangLocalizer*> g_localizerOverride = nullptr;

}  // namespace

CLangLocalizer* TndFindLocalizer() {
  if (CLangLocalizer* const set = g_localizerOverride.load()) return set;
  CBoss* const boss = CBoss::FindInstance();
  return boss ? boss->GetLocalizer(nullptr) : nullptr;
}

void TndSetLocalizerOverride(CLangLocalizer* localizer) { g_localizerOverride = localizer; }

}  // namespace libvint
