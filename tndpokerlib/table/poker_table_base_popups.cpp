#include <algorithm>

#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"
#include "tndpokerlib/popups/compliance/ireality_check_nl_view.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/popups/prize_drop_promo_table_views.h"
#include "tndpokerlib/services/table_window_messages.h"

namespace tndpokerlib {

namespace {

constexpr const char* kWinPopupDefinition = "defPrizeDropPromoTableWinPopup";
constexpr const char* kAnimationDefinition = "defPrizeDropPromoTableAnimation";
// A hide delay never runs longer than a day.
constexpr int64_t kMaxHideDelayMs = 24LL * 3600 * 1000;

}  // namespace

void CTndPokerTableBase::ShowCentredNotification(const TTndString<char>& text) {
  if (m_centredNotification) m_centredNotification->ShowMessage(text);
}

void CTndPokerTableBase::HideCentredNotification() {
  if (m_centredNotification) m_centredNotification->Show(false);
}

void CTndPokerTableBase::ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize) {
  FreeDelayedCall(m_prizeDropHideCall);
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (juggler != nullptr) {
    // The juggler runs on the render thread: the call only posts, and the
    // popup hides on the table's message thread.
    m_prizeDropHideCall =
        juggler->DelayCall([this](const CTndVariant&) { PostTableMessage(VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE); },
                           std::clamp<int64_t>(timeoutMs, 0, kMaxHideDelayMs), CTndVariant());
  }
  if (!m_prizeDropWinPopup) {
    m_prizeDropWinPopup =
        MakeView(&STndTableControlFactories::prizeDropWinPopup, GetUILayoutStage(),
                 "tableLayoutStageContainerDynamicPopups", kComponentUILayout, [](ITndAppCommonUIView& view) {
                   if (auto* popup = dynamic_cast<ITndPrizeDropPromoTableWinPopup*>(&view)) {
                     popup->SetDefinitionName(kWinPopupDefinition);
                   }
                 });
  }
  if (!m_prizeDropAnimation) {
    m_prizeDropAnimation = MakeView(&STndTableControlFactories::prizeDropAnimation, GetGameStage(), "gameGroup",
                                    kComponentGame, [](ITndAppCommonUIView& view) {
                                      if (auto* animation = dynamic_cast<ITndPrizeDropPromoTableAnimation*>(&view)) {
                                        animation->SetDefinitionName(kAnimationDefinition);
                                      }
                                    });
  }
  if (auto* animation = dynamic_cast<ITndPrizeDropPromoTableAnimation*>(m_prizeDropAnimation.get())) {
    animation->Play(tier);
  }
  if (auto* popup = dynamic_cast<ITndPrizeDropPromoTableWinPopup*>(m_prizeDropWinPopup.get())) {
    popup->SetPrize(prize, tier);
  }
  if (m_prizeDropWinPopup) m_prizeDropWinPopup->Show(true);
}

void CTndPokerTableBase::HidePrizeDropWin(const CTndVariant& hideAnimation) {
  if (hideAnimation.GetType() != CTndVariant::TYPE_EMPTY && hideAnimation.ToBool() && m_prizeDropAnimation) {
    m_prizeDropAnimation->Show(false);
  }
  if (m_prizeDropWinPopup) m_prizeDropWinPopup->Show(false);
}

int32_t CTndPokerTableBase::OnPrizeDropHideRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_prizeDropHideCall.reset();
  HidePrizeDropWin(CTndVariant());
  return 0;
}

bool CTndPokerTableBase::CreateCombinedPromotionsView() {
  if (m_combinedPromotionsView) return false;
  libvint::IStage* ui = GetUILayoutStage();
  const bool onUi = ui != nullptr && ui->FindObjectByName("combinedPromotionsView") != nullptr;
  m_combinedPromotionsView = onUi ? MakeView(&STndTableControlFactories::combinedPromotionsView, ui,
                                             "combinedPromotionsView", kComponentUILayout)
                                  : MakeView(&STndTableControlFactories::combinedPromotionsView, GetModalStage(),
                                             "combinedPromotionsView", kComponentModal);
  return m_combinedPromotionsView != nullptr;
}

void CTndPokerTableBase::CreateRealityCheckNlPopup() {
  if (m_realityCheckNlPopup) return;
  m_realityCheckNlPopup = MakeView(&STndTableControlFactories::realityCheckNlPopup, GetModalStage(),
                                   "realityCheckNlOriginPopup", kComponentModal);
}

void CTndPokerTableBase::CreatePriorityErrorsMsgBox(int32_t kind) {
  if (!m_priorityErrorsMsgBox) {
    m_priorityErrorsMsgBox = MakeView(&STndTableControlFactories::priorityErrorsMsgBox, GetModalStage(),
                                      "priorityErrorsFrMsgBox", kComponentModal);
  }
  // The box ranks the kinds itself: one it refuses is not shown.
  auto* box = dynamic_cast<ITndPriorityErrorsView*>(m_priorityErrorsMsgBox.get());
  if (box != nullptr && kind != 0 && box->SetErrorKind(kind)) m_priorityErrorsMsgBox->Show(true);
}

void CTndPokerTableBase::OnRealityCheckNl(int64_t value, bool periodic) {
  auto* popup = dynamic_cast<ITndRealityCheckNlView*>(m_realityCheckNlPopup.get());
  if (popup == nullptr) return;
  libvint::IStage* stage = GetModalStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  popup->Open(value, periodic);
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndPokerTableBase::ShowTimeLimitWarning() {
  if (!m_timeLimitWarning) {
    m_timeLimitWarning = MakeView(&STndTableControlFactories::timeLimitWarning, GetModalStage(),
                                  "timelimitFRWarningMessagePopup", kComponentModal);
  }
  if (!m_timeLimitWarning) return;
  m_timeLimitWarning->Show(true);
  m_timeLimitWarningAllowed = false;
}

void CTndPokerTableBase::OnTimeLimitUpdate(const CTndVariant& data) {
  if (!m_timeLimitWarningAllowed || m_timeLimitWarningPending) return;
  CTndVariant* left = nullptr;
  if (!data.TryGet("timeleft", &left) || left->ToUInt32() > m_timeLimitWarningThreshold) return;
  CTndPokerTableDataPlayerState* hero = m_gameState ? m_gameState->GetPlayerState(0) : nullptr;
  if (hero != nullptr && hero->IsInHand()) {
    m_timeLimitWarningPending = true;
    return;
  }
  ShowTimeLimitWarning();
  m_timeLimitWarningPending = false;
}

}  // namespace tndpokerlib
