#include "minigames/penalty/penalty_stage_layout.h"

#include <algorithm>

namespace tandu_penalty {

namespace {

// How far `value` lies from `from` (0) towards `to` (1); 1 when the two do
// not differ, which leaves the designed values.
float Fraction(float from, float value, float to) {
  const float span = from - to;
  if (span == 0.0f) return 1.0f;
  return (from - value) / span;
}

SPenaltyStageLayout LayoutLandscape(const SPenaltyStageLayoutInput& in) {
  SPenaltyStageLayout out;
  const int32_t y0 = static_cast<int32_t>(((in.stageHeight >> 1) - (in.extendedHeight >> 1)) * 0.5);
  const float factor = Fraction(static_cast<float>(in.extendedHeight), static_cast<float>(in.stageHeight),
                                static_cast<float>(in.designedHeight));
  out.groupX = (in.stageWidth - in.designedWidth) >> 1;
  out.groupY = y0 - static_cast<int32_t>(factor * in.backgroundYOffset);
  out.sceneWidth = in.stageWidth > in.designedWidth ? in.designedWidth : in.stageWidth;
  out.sceneHeight = in.stageHeight;
  out.fieldOfView = in.maxFov - factor * (in.maxFov - in.minFov);
  return out;
}

SPenaltyStageLayout LayoutPortrait(const SPenaltyStageLayoutInput& in) {
  SPenaltyStageLayout out;
  const float offsetFactor = Fraction(static_cast<float>(in.extendedHeight), static_cast<float>(in.stageHeight),
                                      static_cast<float>(in.designedHeight));
  out.groupX = (in.stageWidth - in.designedWidth) >> 1;
  out.groupY = static_cast<int32_t>(offsetFactor * in.backgroundYOffset);
  out.sceneWidth = in.stageWidth;
  out.sceneHeight = in.stageHeight;
  float factor = 1.0f;
  if (in.designedWidth > 0 && in.extendedWidth > 0 && in.stageWidth > 0) {
    const float tallest = static_cast<float>(in.extendedHeight) / static_cast<float>(in.designedWidth);
    const float widest = static_cast<float>(in.designedHeight) / static_cast<float>(in.extendedWidth);
    const float aspect = static_cast<float>(in.stageHeight) / static_cast<float>(in.stageWidth);
    factor = Fraction(tallest, aspect, widest);
  }
  out.fieldOfView = in.maxFov - factor * (in.maxFov - in.minFov);
  return out;
}

// The group's y lifted so that the ball's bottom stays above the covered
// line, the goal's top kept on the stage.
int32_t ClearOfCover(const SPenaltyStageLayoutInput& in, int32_t groupY) {
  if (in.coveredFromY <= 0 || in.ballBottom <= 0) return groupY;
  const int32_t clear = in.coveredFromY - in.ballBottom;
  if (clear >= groupY) return groupY;
  return std::max(clear, -std::max(in.goalTop, 0));
}

// The goal's scale about its middle that keeps its edges, in window pixels,
// a pixel clear of what the side controls take; the rounding of the scaled
// bounds stays off them.
float ClearOfSides(const SPenaltyStageLayoutInput& in, int32_t groupX) {
  if (in.viewportWidth <= 0 || in.stageWidth <= 0 || in.goalWidth <= 0) return 1.0f;
  const double perUnit = static_cast<double>(in.viewportWidth) / in.stageWidth;
  const double middle = (groupX + in.goalLeft + in.goalWidth / 2.0) * perUnit;
  const double half = in.goalWidth / 2.0 * perUnit;
  const double room = std::min(middle - in.takenLeft, in.viewportWidth - in.takenRight - middle) - 1.0;
  return static_cast<float>(std::clamp(room / half, static_cast<double>(kPenaltyMinGoalScale), 1.0));
}

}  // namespace

SPenaltyStageLayout TndLayoutPenaltyStage(const SPenaltyStageLayoutInput& input) {
  SPenaltyStageLayout layout = input.landscape ? LayoutLandscape(input) : LayoutPortrait(input);
  layout.groupY = ClearOfCover(input, layout.groupY);
  layout.goalScale = ClearOfSides(input, layout.groupX);
  layout.sizeScene = input.hasNet;
  layout.backgroundX = static_cast<float>(layout.sceneWidth / 2);
  layout.backgroundY = static_cast<float>(layout.groupY);
  return layout;
}

}  // namespace tandu_penalty
