#include "tndpokerlib/promogames/promo_game_stage_fit.h"

#include "foundation/numeric_cast.h"

namespace tndpokerlib {

namespace {

int32_t Width(const libvint::SRect& r) { return r.right - r.left; }
int32_t Height(const libvint::SRect& r) { return r.bottom - r.top; }

CTndPromoGameStageFit::SFit MakeFit(double width, double height, double scale) {
  CTndPromoGameStageFit::SFit fit;
  fit.laidOut = true;
  fit.width = TndClampToInteger<int32_t>(width);
  fit.height = TndClampToInteger<int32_t>(height);
  fit.scale = static_cast<float>(scale);
  return fit;
}

}  // namespace

CTndPromoGameStageFit::SValues CTndPromoGameStageFit::DefaultLandscape() {
  return {4.0 / 3.0, 20.0 / 9.0, 16.0 / 9.0, 2048, 1152, 2560, 1536};
}

CTndPromoGameStageFit::SValues CTndPromoGameStageFit::DefaultPortrait() {
  return {0.45, 0.75, 9.0 / 16.0, 1152, 2048, 1536, 2560};
}

CTndPromoGameStageFit::SFit CTndPromoGameStageFit::FitLandscape(const libvint::SRect& viewport, const SValues& v) {
  const int32_t w = Width(viewport);
  const int32_t h = Height(viewport);
  if (w <= 0 || h <= 0 || v.extendedWidth <= 0) return {};
  const double r = static_cast<double>(w) / h;
  const double scale = static_cast<double>(w) / v.extendedWidth;
  if (r > v.maxRatio) return MakeFit(v.extendedWidth, v.height, scale);
  if (r < v.minRatio) return MakeFit(v.width, v.extendedHeight, scale);
  // Reaching here with r above the designed ratio means max > designed.
  if (r > v.designedRatio) {
    const double share = 1.0 - (r - v.designedRatio) / (v.maxRatio - v.designedRatio);
    return MakeFit(v.extendedWidth - share * (v.extendedWidth - v.width), v.height, scale);
  }
  return MakeFit(v.width, v.width / r, scale);
}

CTndPromoGameStageFit::SFit CTndPromoGameStageFit::FitPortrait(const libvint::SRect& viewport, const SValues& v) {
  const int32_t w = Width(viewport);
  const int32_t h = Height(viewport);
  if (w <= 0 || h <= 0 || v.extendedHeight <= 0) return {};
  const double r = static_cast<double>(w) / h;
  const double scale = static_cast<double>(h) / v.extendedHeight;
  if (r > v.maxRatio) return MakeFit(v.extendedWidth, v.height, scale);
  if (r < v.minRatio) return MakeFit(v.width, v.extendedHeight, scale);
  // Reaching here with r below the designed ratio means designed > min.
  if (r < v.designedRatio) {
    const double share = 1.0 - (v.designedRatio - r) / (v.designedRatio - v.minRatio);
    return MakeFit(v.width, v.extendedHeight - share * (v.extendedHeight - v.height), scale);
  }
  return MakeFit(v.height * r, v.height, scale);
}

libvint::SRect CTndPromoGameStageFit::InsetBelowComplianceBar(const libvint::SRect& viewport, int32_t windowHeight,
                                                              float barFraction) {
  if (Width(viewport) <= 0 || Height(viewport) <= 0) return viewport;
  if (!(barFraction > 0.0f && barFraction < 1.0f) || windowHeight <= 0) return viewport;
  libvint::SRect inset = viewport;
  inset.top += TndClampToInteger<int32_t>(static_cast<double>(windowHeight) * barFraction);
  if (inset.top > inset.bottom) inset.top = inset.bottom;
  return inset;
}

bool CTndPromoGameStageFit::ReadMinLandscapeRatio(const CTndVariant& definition, double& ratio) {
  if (definition.GetType() != CTndVariant::TYPE_MAP) return false;
  CTndVariant* vars = nullptr;
  if (!definition.TryGet("designedViewportVars", &vars) || vars->GetType() != CTndVariant::TYPE_MAP) return false;
  CTndVariant* pair = nullptr;
  if (!vars->TryGet("minSupportedAspectRatioGameStageLandscape", &pair)) return false;
  if (pair->GetType() != CTndVariant::TYPE_VECTOR || pair->Count() != 2) return false;
  const CTndVariant& a = *pair->GetVector()[0];
  const CTndVariant& b = *pair->GetVector()[1];
  if (!a.IsNumber() || !b.IsNumber() || !(b.ToDouble() > 0.0)) return false;
  const double value = a.ToDouble() / b.ToDouble();
  if (!(value > 0.0)) return false;
  ratio = value;
  return true;
}

}  // namespace tndpokerlib
