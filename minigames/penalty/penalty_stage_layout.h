#pragma once

#include <cstdint>

namespace tandu_penalty {

// What places the penalty's scene on its game stage: the stage's size, the
// designed viewport of the orientation and the definition's values of it.
struct SPenaltyStageLayoutInput {
  bool landscape = true;
  int32_t stageWidth = 0;
  int32_t stageHeight = 0;
  // Landscape: designed width and height, extended (tallest) height.
  // Portrait: designed width and height, extended height and width.
  int32_t designedWidth = 0;
  int32_t designedHeight = 0;
  int32_t extendedHeight = 0;
  int32_t extendedWidth = 0;
  float minFov = 0.0f;
  float maxFov = 0.0f;
  float backgroundYOffset = 0.0f;
  // The scene is sized only when it has a non-empty net.
  bool hasNet = false;
  // In stage units, the top of what the layout stage draws over the stage's
  // bottom (the info bar); 0 without one. The ball's bottom on its spot and
  // the goal's top, in the group's units: the group rises so that the ball
  // stays above that line, but never so far that the goal's top leaves the
  // stage.
  int32_t coveredFromY = 0;
  int32_t ballBottom = 0;
  int32_t goalTop = 0;
  // The viewport's width in window pixels and how far the layout stage's
  // side controls (the tier buttons, the ladder) reach into it from its left
  // and right edges; the goal's left edge and width in the group's units.
  // The goal, with its kick zones, shrinks about its middle until it clears
  // both sides; 0 values leave it whole.
  int32_t viewportWidth = 0;
  int32_t takenLeft = 0;
  int32_t takenRight = 0;
  int32_t goalLeft = 0;
  int32_t goalWidth = 0;
};

struct SPenaltyStageLayout {
  int32_t groupX = 0;
  int32_t groupY = 0;
  bool sizeScene = false;
  int32_t sceneWidth = 0;
  int32_t sceneHeight = 0;
  float fieldOfView = 0.0f;
  float backgroundX = 0.0f;
  float backgroundY = 0.0f;
  // 1 where the goal already clears the side controls; never below
  // kPenaltyMinGoalScale.
  float goalScale = 1.0f;
};

// Below this the kick zones are too small to aim at: a window that leaves
// less room keeps the goal at this scale.
constexpr float kPenaltyMinGoalScale = 0.5f;

// The game group's position, the 3D scene's size and field of view (between
// the minimum at the designed shape and the maximum at the extended one) and
// the background's position. A viewport whose designed and extended values
// are equal, or a stage of no width, keeps the designed values instead of
// dividing by zero. A short window lifts the group to keep the ball clear
// of the info bar, and a narrow one shrinks the goal to keep its zones clear
// of the side controls. Pure.
SPenaltyStageLayout TndLayoutPenaltyStage(const SPenaltyStageLayoutInput& input);

}  // namespace tandu_penalty
