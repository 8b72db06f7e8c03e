#pragma once

#include <cstdint>

#include "libvint/display/measure_spec.h"

// Measure specs as the layout tests write them: Spec(200, kExactly).
namespace display_test {

inline constexpr int32_t kExactly = libvint::MeasureSpec::EXACTLY;
inline constexpr int32_t kAtMost = libvint::MeasureSpec::AT_MOST;

inline int32_t Spec(int32_t size, int32_t mode) { return libvint::MeasureSpec::MakeMeasureSpec(size, mode); }

}  // namespace display_test
