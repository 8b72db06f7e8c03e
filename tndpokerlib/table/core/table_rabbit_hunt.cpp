#include "tndpokerlib/table/core/table_rabbit_hunt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table_tag_data.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
// A rest this short is not worth a timer.
constexpr int64_t kShortestRestMs = 15;

int32_t TimerMs(int64_t ms) { return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, 24 * 3600 * 1000)); }

void StopTimer(libvint::CDisplayObject* object) {
  if (object != nullptr) object->SetTimer(0, false);
}

}  // namespace

CTndTableRabbitHunt::CTndTableRabbitHunt(CTndPokerTableBase& table) : m_table(table) {}

// Under the game stage's lock, from the refresh of the table view.
void CTndTableRabbitHunt::OfferRabbitHunt() {
  m_rabbitHuntOfferNs = platform::clock::MonotonicNs();
  if (m_table.m_rabbitHuntTimer)
    m_table.m_rabbitHuntTimer->SetTimer(TimerMs(m_table.m_timeRabbitHuntMaxVisible), false);
  if (m_table.m_settings.GetRabbitHuntFeature() == 2 && m_table.m_rabbitHuntTouch) {
    m_table.m_rabbitHuntTouch->SetVisible(true);
    m_table.m_rabbitHuntTouch->SetTimer(TimerMs(m_table.m_timeManualRabbitHuntActivationPeriod), false);
  }
}

void CTndTableRabbitHunt::OnRabbitHuntTouch() {
  const std::shared_ptr<CTndPokerTableTagData> tag = m_table.m_gameState ? m_table.m_gameState->GetTagData() : nullptr;
  if (tag && tag->GetFinished() != nullptr)
    m_table.ShowRabbitHuntCards(tag->GetFinished()->GetRabbitHunt(), "rabbitHuntAppear");
  m_table.HideRabbitHuntTouch();
}

void CTndTableRabbitHunt::HideRabbitHuntTouch() {
  if (!m_table.m_rabbitHuntTouch) return;
  StopTimer(m_table.m_rabbitHuntTouch.get());
  m_table.m_rabbitHuntTouch->SetVisible(false);
}

void CTndTableRabbitHunt::StopRabbitHuntTimer() { StopTimer(m_table.m_rabbitHuntTimer.get()); }

void CTndTableRabbitHunt::LeaveOrientationRabbitHunt() {
  m_savedRabbitHuntTouchVisible = m_table.m_rabbitHuntTouch && m_table.m_rabbitHuntTouch->IsVisible();
  m_table.HideRabbitHuntTouch();
  m_table.StopRabbitHuntTimer();
}

void CTndTableRabbitHunt::EnterOrientationRabbitHunt(libvint::IStage* stage) {
  const int64_t elapsedMs = (platform::clock::MonotonicNs() - m_rabbitHuntOfferNs) / kNsPerMs;
  if (auto touch = std::dynamic_pointer_cast<libvint::CDisplayObject>(
          stage->FindObjectByNameShared("touchActivateRabbitHuntManual"))) {
    m_table.m_rabbitHuntTouch = touch;
    const int64_t restMs = m_table.m_timeManualRabbitHuntActivationPeriod - elapsedMs;
    const bool offered = m_savedRabbitHuntTouchVisible && elapsedMs > kShortestRestMs && restMs > 0;
    touch->SetVisible(offered);
    if (offered) touch->SetTimer(TimerMs(restMs), false);
  }
  if (auto timer =
          std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared("rabbitHuntJustATimer"))) {
    m_table.m_rabbitHuntTimer = timer;
    const int64_t restMs = m_table.m_timeRabbitHuntMaxVisible - elapsedMs;
    if (m_rabbitHuntOfferNs != 0 && restMs > kShortestRestMs) timer->SetTimer(TimerMs(restMs), false);
  }
}

}  // namespace tndpokerlib
