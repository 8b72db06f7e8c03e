#pragma once

namespace libvint {

class CLangLocalizer;

// The default localizer that engine code translates with: the one a test
// installed with TndSetLocalizerOverride, else the engine singleton's default
// localizer; null without either. Any thread.
CLangLocalizer* TndFindLocalizer();
// The test seam of the lookup: null goes back to the engine's localizer. The
// localizer is not owned and must outlive its use.
void TndSetLocalizerOverride(CLangLocalizer* localizer);

}  // namespace libvint
