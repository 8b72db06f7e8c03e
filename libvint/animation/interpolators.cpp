#include "libvint/animation/interpolators.h"

#include <map>
#include <memory>
#include <mutex>

#include "libvint/animation/linear_interpolator.h"
#include "libvint/animation/viscous_fluid_interpolator.h"

namespace libvint {

namespace {

std::unique_ptr<IInterpolator> MakeInterpolator(const TTndString<char>& name) {
  if (name == "linear") return std::make_unique<CLinearInterpolator>();
  if (name == "viscousFluid") return std::make_unique<CViscousFluidInterpolator>();
  return nullptr;
}

}  // namespace

IInterpolator* TndGetInterpolator(const TTndString<char>& name) {
  static std::recursive_mutex mutex;
  static std::map<TTndString<char>, std::unique_ptr<IInterpolator>> registry;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  const auto found = registry.find(name);
  if (found != registry.end()) return found->second.get();
  std::unique_ptr<IInterpolator> made = MakeInterpolator(name);
  if (!made) return nullptr;
  IInterpolator* interpolator = made.get();
  registry.emplace(name, std::move(made));
  return interpolator;
}

}  // namespace libvint
