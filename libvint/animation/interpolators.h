#pragma once

#include "foundation/string.h"
#include "libvint/animation/iinterpolator.h"

namespace libvint {

// The process's shared interpolator of a name: "linear" or "viscousFluid"
// (exact, case-sensitive), made on the first request and kept until the
// program exits; null for any other name, which stores nothing. Callers never
// delete the result. Any thread.
//   IInterpolator* linear = TndGetInterpolator("linear");
IInterpolator* TndGetInterpolator(const TTndString<char>& name);

}  // namespace libvint
