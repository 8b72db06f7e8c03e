#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/core/rect.h"

namespace tndpokerlib {

// How a promotion game fits its designed stage to the window it is shown in:
// the game stage's size for a viewport per orientation, and the viewport's
// inset below the jurisdiction's compliance bar. Plain values; any thread.
class CTndPromoGameStageFit {
 public:
  // Designed values of one orientation: the ratio range the stage follows,
  // the designed size, and the size at the widest (landscape) or tallest
  // (portrait) end of that range.
  struct SValues {
    double minRatio = 0.0;
    double maxRatio = 0.0;
    double designedRatio = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t extendedWidth = 0;
    int32_t extendedHeight = 0;
  };

  // The stage's size and the scale the game's own objects follow. Not laid
  // out for a viewport without area (a minimised window): the stage keeps
  // its size until the next resize.
  struct SFit {
    bool laidOut = false;
    int32_t width = 0;
    int32_t height = 0;
    float scale = 1.0f;
  };

  static SValues DefaultLandscape();
  static SValues DefaultPortrait();

  // Between the ratio range's ends the width (landscape) grows from the
  // designed one towards the extended one, and below the designed ratio
  // the height follows the viewport's ratio; outside the range the nearest
  // end's size holds. Scale: viewport width over the extended width.
  static SFit FitLandscape(const libvint::SRect& viewport, const SValues& values);
  // The same with the sides exchanged; scale: viewport height over the
  // extended height.
  static SFit FitPortrait(const libvint::SRect& viewport, const SValues& values);

  // The viewport moved down by the bar's share of the window's height.
  // Unchanged for a rectangle without area or a share outside 0..1.
  static libvint::SRect InsetBelowComplianceBar(const libvint::SRect& viewport, int32_t windowHeight,
                                                float barFraction);

  // "designedViewportVars"."minSupportedAspectRatioGameStageLandscape", a
  // pair [a, b]: a / b. False (the ratio unchanged) for anything else, or
  // for a b or a/b that is not positive.
  static bool ReadMinLandscapeRatio(const CTndVariant& definition, double& ratio);
};

}  // namespace tndpokerlib
