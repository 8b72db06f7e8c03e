#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_fr.h"

#include <algorithm>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_time_limit_fr.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kClick = 514;
constexpr uint32_t kNoLimitColor = 0xFFCCCCCC;
}  // namespace

CTndPokerJurisdictionUIItemFR::CTndPokerJurisdictionUIItemFR()
    : m_timeLimit(FindTable<ITndPokerDBTimeLimitFr>(TndGetPokerDataStore(), kTimeLimitFrTableGuid)) {}

CTndPokerJurisdictionUIItemFR::~CTndPokerJurisdictionUIItemFR() {
  if (!IsShown()) return;
  const CTndStageLock lock(Stage());
  SetControlsVisible(false);
}

bool CTndPokerJurisdictionUIItemFR::FillRecord(libvint::IStage* stage, SControls& controls) {
  controls.buttonsContainer = Find(stage, "FRJurisdictionSpecialButtonsContainer");
  if (controls.buttonsContainer != nullptr) {
    controls.buttons = FindActionButtons(stage, "FRJurisdictionSpecialActionButton", controls.buttonsContainer);
  }
  controls.timeContainer = Find(stage, "timeLImitCounterFRContainer");
  if (controls.timeContainer != nullptr) {
    controls.timeWidget = Find(stage, "timeLImitCounterFRWidget");
    controls.timeText = FindText(stage, "timeLImitCounterFRText");
    if (!m_colorsRead) {
      m_colors = TndReadThresholdColors(controls.timeContainer->GetTag(), "timeLimitColors");
      m_colorsRead = true;
    }
  }
  controls.extendedTopBar = Find(stage, "FRJurisdictionExtendedTopBarContainer");
  controls.interdiction = Find(stage, "FRJurisdictionInterdictionContainer");
  return controls.buttonsContainer != nullptr && controls.timeContainer != nullptr;
}

void CTndPokerJurisdictionUIItemFR::SetControlsVisible(bool visible) {
  SControls* controls = Current();
  if (controls == nullptr) return;
  TndSetShown(controls->buttonsContainer, visible);
  const bool timeParts = visible && (m_timeLimit == nullptr || m_timeLimit->HasTimeLimit());
  if (timeParts) UpdateTimeLimitCounter();
  TndSetShown(controls->timeText, timeParts);
  TndSetShown(controls->timeContainer, timeParts);
  TndSetShown(controls->extendedTopBar, timeParts);
  TndSetShown(controls->interdiction, timeParts);
}

void CTndPokerJurisdictionUIItemFR::UpdateTimeLimitCounter() {
  SControls* controls = Current();
  if (m_timeLimit == nullptr || controls == nullptr || controls->timeText == nullptr) return;
  const int64_t elapsed = std::max<int32_t>(0, m_timeLimit->GetTimeElapsed());
  controls->timeText->SetText(TndFormatDuration(static_cast<uint64_t>(elapsed), true, false));
  if (m_colors.empty()) return;
  const uint32_t color = TndThresholdColor(m_colors, m_timeLimit->GetTimeLeft(), kNoLimitColor);
  controls->timeText->SetColor(color);
  if (controls->timeWidget != nullptr) controls->timeWidget->SetColor(color);
}

int32_t CTndPokerJurisdictionUIItemFR::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!IsActive()) return -1;
  if (id == kClick && sender != nullptr) {
    if (TndIsSender(sender, Current()->timeContainer)) {
      TndPostThroughStage(Stage(), VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO, CTndVariant());
      return 0;
    }
    if (TndIsSender(sender, Current()->interdiction)) {
      TndPostThroughStage(Stage(), VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO, CTndVariant());
      return 0;
    }
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED && sender == nullptr) {
    const CTndStageLock lock(Stage());
    SetControlsVisible(true);
  }
  return -1;
}

}  // namespace tndpokerlib
