#include <cmath>
#include <map>
#include <utility>

#include "libvint/animation/tween.h"

namespace libvint {

namespace {

using TEasing = CTween::TEasing;
using TRegistry = std::map<TTndString<char>, TEasing>;

double Pi() {
  static const double pi = std::acos(-1.0);
  return pi;
}
// Single-precision constants used as doubles.
const double kBackInScale = static_cast<double>(2.70158f);
const double kBackInShift = static_cast<double>(1.70158f);
const double kElasticShift = static_cast<double>(0.075f);
const double kElasticPeriod = static_cast<double>(0.3f);

TEasing Combined(TEasing first, TEasing second) {
  return [first = std::move(first), second = std::move(second)](double t) {
    if (t < 0.5) return 0.5 * first(2.0 * t);
    return 0.5 * second(2.0 * (t - 0.5)) + 0.5;
  };
}

double Linear(double t) { return t; }
double EaseIn(double t) { return t * t * t; }
double EaseOut(double t) {
  const double u = t - 1.0;
  return u * u * u + 1.0;
}
double EaseInBack(double t) { return std::pow(t, 2.0) * (kBackInScale * t - kBackInShift); }
// Pinned to 0 at 0, where the double constants would leave 2.2e-16, so that
// every transition starts and ends exactly on its values.
double EaseOutBack(double t) {
  if (t == 0.0) return 0.0;
  const double u = t - 1.0;
  return std::pow(u, 2.0) * (2.70158 * u + 1.70158) + 1.0;
}
double EaseInElastic(double t) {
  if (t == 0.0 || t == 1.0) return t;
  const double u = t - 1.0;
  return -std::pow(2.0, 10.0 * u) * std::sin((u - kElasticShift) * (2.0 * Pi()) / kElasticPeriod);
}
double EaseOutElastic(double t) {
  if (t == 0.0 || t == 1.0) return t;
  return std::sin((t - kElasticShift) * (2.0 * Pi()) / kElasticPeriod) * std::pow(2.0, -10.0 * t) + 1.0;
}
double EaseOutBounce(double t) {
  constexpr double kFactor = 7.5625;
  if (t < 0.36363636363636365) return kFactor * std::pow(t, 2.0);
  if (t < 0.7272727272727273) return kFactor * std::pow(t - 0.5454545454545454, 2.0) + 0.75;
  if (t < 0.9090909090909091) return kFactor * std::pow(t - 0.8181818181818182, 2.0) + 0.9375;
  return kFactor * std::pow(t - 0.9545454545454546, 2.0) + 0.984375;
}
double EaseInBounce(double t) { return 1.0 - EaseOutBounce(1.0 - t); }
double EaseOutCubic(double t) { return 1.0 - std::pow(1.0 - t, 3.0); }
double EaseInOutSine(double t) { return -(std::cos(Pi() * t) - 1.0) * 0.5; }
double EaseInQuint(double t) { return t * t * t * t * t; }
double EaseOutQuint(double t) {
  const double v = 1.0 - t;
  return 1.0 - v * v * v * v * v;
}
double EaseInOutQuint(double t) {
  if (t < 0.5) return 16.0 * t * t * t * t * t;
  const double w = 2.0 - 2.0 * t;
  return 1.0 - 0.5 * w * w * w * w * w;
}

TRegistry BuildRegistry() {
  TRegistry registry;
  registry.emplace("linear", Linear);
  registry.emplace("easeIn", EaseIn);
  registry.emplace("easeOut", EaseOut);
  registry.emplace("easeInOut", Combined(EaseIn, EaseOut));
  registry.emplace("easeOutIn", Combined(EaseOut, EaseIn));
  registry.emplace("easeInBack", EaseInBack);
  registry.emplace("easeOutBack", EaseOutBack);
  registry.emplace("easeInOutBack", Combined(EaseInBack, EaseOutBack));
  registry.emplace("easeOutInBack", Combined(EaseOutBack, EaseInBack));
  registry.emplace("easeInElastic", EaseInElastic);
  registry.emplace("easeOutElastic", EaseOutElastic);
  registry.emplace("easeInOutElastic", Combined(EaseInElastic, EaseOutElastic));
  registry.emplace("easeOutInElastic", Combined(EaseOutElastic, EaseInElastic));
  registry.emplace("easeInBounce", EaseInBounce);
  registry.emplace("easeOutBounce", EaseOutBounce);
  registry.emplace("easeInOutBounce", Combined(EaseInBounce, EaseOutBounce));
  registry.emplace("easeOutInBounce", Combined(EaseOutBounce, EaseInBounce));
  registry.emplace("easeInCubic", EaseIn);
  registry.emplace("easeOutCubic", EaseOutCubic);
  registry.emplace("easeInOutCubic", Combined(EaseIn, EaseOutCubic));
  registry.emplace("easeInOutSine", EaseInOutSine);
  registry.emplace("easeInQuint", EaseInQuint);
  registry.emplace("easeOutQuint", EaseOutQuint);
  registry.emplace("easeInOutQuint", EaseInOutQuint);
  return registry;
}

// Filled once by whichever thread comes first, read only afterwards.
const TRegistry& Registry() {
  static const TRegistry registry = BuildRegistry();
  return registry;
}

}  // namespace

void CTween::RegisterTransitions() { Registry(); }

const CTween::TEasing& CTween::GetTransitionSlot(const TTndString<char>& name) {
  static const TEasing none;
  const TRegistry& registry = Registry();
  const auto found = registry.find(name);
  return found == registry.end() ? none : found->second;
}

}  // namespace libvint
