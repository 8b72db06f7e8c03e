#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One event of a sports-predictor leg.
struct SSportsPredictorEvent {
  uint64_t id = 0;
  bool confirmed = false;
  // -1: no prediction.
  int32_t selection = -1;
  // -1: no result yet.
  int32_t result = -1;
  uint64_t eventTime = 0;
  std::vector<int32_t> teams;
};

// The state of the leg mission shown with a campaign; missionId 0 is no state.
struct SSportsPredictorMissionState {
  int32_t missionId = 0;
  int32_t legIndex = -1;
  bool completed = false;
  int64_t expires = 0;
  int32_t current = -1;
  int32_t max = -1;
  uint32_t step = 0;
  std::vector<TndVariantPtr> stepDetails;
};

// One leg of a campaign; prizes are kept in descending order.
struct SSportsPredictorLeg {
  int32_t legNo = -1;
  bool settled = false;
  uint32_t missionId = 0;
  bool missionCompleted = false;
  bool missionExpired = false;
  int32_t missionStatus = 0;
  uint64_t startingTime = 0;
  uint64_t endingTime = 0;
  // (correct predictions, prize value).
  std::vector<std::pair<int32_t, int32_t>> prizes;
  std::pair<int32_t, int32_t> correctPredictions{-1, -1};
  std::vector<SSportsPredictorEvent> events;
};

// One campaign; legs ascending by legNo.
struct SSportsPredictorCampaign {
  uint64_t startingTime = 0;
  uint64_t endingTime = 0;
  uint64_t visibleStartingTime = 0;
  uint64_t visibleEndingTime = 0;
  TTndString<char> campaignId;
  int32_t type = 0;
  std::vector<SSportsPredictorLeg> legs;
  SSportsPredictorMissionState missionState;
  TTndString<char> theme;
};

}  // namespace tndpokerlib
