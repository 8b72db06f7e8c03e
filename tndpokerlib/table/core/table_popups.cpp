#include "tndpokerlib/table/core/table_popups.h"

#include <algorithm>
#include <iterator>

#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"
#include "tndpokerlib/popups/compliance/ireality_check_nl_view.h"
#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/popups/prize_drop_promo_table_views.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/table/table_game_reference.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/hud_stats_popup_view.h"
#include "tndpokerlib/table/core/table_message_router.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

constexpr const char* kWinPopupDefinition = "defPrizeDropPromoTableWinPopup";
constexpr const char* kAnimationDefinition = "defPrizeDropPromoTableAnimation";
// A hide delay never runs longer than a day.
constexpr int64_t kMaxHideDelayMs = 24LL * 3600 * 1000;

using TndRecord::Member;

}  // namespace

CTndTablePopups::CTndTablePopups(CTndPokerTableBase& table) : m_table(table) {}

void CTndTablePopups::ShowCentredNotification(const TTndString<char>& text) {
  if (m_table.m_centredNotification) m_table.m_centredNotification->ShowMessage(text);
}

void CTndTablePopups::HideCentredNotification() {
  if (m_table.m_centredNotification) m_table.m_centredNotification->Show(false);
}

void CTndTablePopups::ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize) {
  m_table.FreeDelayedCall(m_table.m_prizeDropHideCall);
  libvint::IWindow* window = m_table.GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (juggler != nullptr) {
    // The juggler runs on the render thread: the call only posts, and the
    // popup hides on the table's message thread.
    m_table.m_prizeDropHideCall = juggler->DelayCall(
        [this](const CTndVariant&) { m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE); },
        std::clamp<int64_t>(timeoutMs, 0, kMaxHideDelayMs), CTndVariant());
  }
  if (!m_prizeDropWinPopup) {
    m_prizeDropWinPopup = MakeView(&STndTableControlFactories::prizeDropWinPopup, m_table.GetUILayoutStage(),
                                   "tableLayoutStageContainerDynamicPopups", CTndPokerTableBase::kComponentUILayout,
                                   [](ITndAppCommonUIView& view) {
                                     if (auto* popup = dynamic_cast<ITndPrizeDropPromoTableWinPopup*>(&view)) {
                                       popup->SetDefinitionName(kWinPopupDefinition);
                                     }
                                   });
  }
  if (!m_prizeDropAnimation) {
    m_prizeDropAnimation = MakeView(&STndTableControlFactories::prizeDropAnimation, m_table.GetGameStage(), "gameGroup",
                                    CTndPokerTableBase::kComponentGame, [](ITndAppCommonUIView& view) {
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

void CTndTablePopups::HidePrizeDropWin(const CTndVariant& hideAnimation) {
  if (hideAnimation.GetType() != CTndVariant::TYPE_EMPTY && hideAnimation.ToBool() && m_prizeDropAnimation) {
    m_prizeDropAnimation->Show(false);
  }
  if (m_prizeDropWinPopup) m_prizeDropWinPopup->Show(false);
}

int32_t CTndTablePopups::OnPrizeDropHideRow(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  m_table.m_prizeDropHideCall.reset();
  m_table.HidePrizeDropWin(CTndVariant());
  return 0;
}

bool CTndTablePopups::CreateCombinedPromotionsView() {
  if (m_table.m_combinedPromotionsView) return false;
  libvint::IStage* ui = m_table.GetUILayoutStage();
  const bool onUi = ui != nullptr && ui->FindObjectByName("combinedPromotionsView") != nullptr;
  // The view shows the promotions of this table's game: it takes the game
  // before it is built.
  const auto forThisGame = [this](ITndAppCommonUIView& view) {
    auto* promotions = dynamic_cast<CCombinedPromotionsView*>(&view);
    STndTableGameReference reference;
    if (promotions == nullptr || !m_table.GetGameReference(reference) || reference.gameId == 0) return;
    SPromotionTableFilter filter;
    filter.gameType = reference.tableType;
    filter.gameId = static_cast<int32_t>(reference.gameId);
    promotions->SetItemsFilter(&filter);
  };
  m_table.m_combinedPromotionsView =
      onUi ? MakeView(&STndTableControlFactories::combinedPromotionsView, ui, "combinedPromotionsView",
                      CTndPokerTableBase::kComponentUILayout, forThisGame)
           : MakeView(&STndTableControlFactories::combinedPromotionsView, m_table.GetModalStage(),
                      "combinedPromotionsView", CTndPokerTableBase::kComponentModal, forThisGame);
  return m_table.m_combinedPromotionsView != nullptr;
}

void CTndTablePopups::CreateRealityCheckNlPopup() {
  if (m_table.m_realityCheckNlPopup) return;
  m_table.m_realityCheckNlPopup = MakeView(&STndTableControlFactories::realityCheckNlPopup, m_table.GetModalStage(),
                                           "realityCheckNlOriginPopup", CTndPokerTableBase::kComponentModal);
}

void CTndTablePopups::CreatePriorityErrorsMsgBox(int32_t kind) {
  if (!m_table.m_priorityErrorsMsgBox) {
    m_table.m_priorityErrorsMsgBox = MakeView(&STndTableControlFactories::priorityErrorsMsgBox, m_table.GetModalStage(),
                                              "priorityErrorsFrMsgBox", CTndPokerTableBase::kComponentModal);
  }
  // The box ranks the kinds itself: one it refuses is not shown.
  auto* box = dynamic_cast<ITndPriorityErrorsView*>(m_table.m_priorityErrorsMsgBox.get());
  if (box != nullptr && kind != 0 && box->SetErrorKind(kind)) m_table.m_priorityErrorsMsgBox->Show(true);
}

void CTndTablePopups::OnRealityCheckNl(int64_t value, bool periodic) {
  auto* popup = dynamic_cast<ITndRealityCheckNlView*>(m_table.m_realityCheckNlPopup.get());
  if (popup == nullptr) return;
  libvint::IStage* stage = m_table.GetModalStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  popup->Open(value, periodic);
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndTablePopups::ShowTimeLimitWarning() {
  if (!m_table.m_timeLimitWarning) {
    m_table.m_timeLimitWarning = MakeView(&STndTableControlFactories::timeLimitWarning, m_table.GetModalStage(),
                                          "timelimitFRWarningMessagePopup", CTndPokerTableBase::kComponentModal);
  }
  if (!m_table.m_timeLimitWarning) return;
  m_table.m_timeLimitWarning->Show(true);
  m_timeLimitWarningAllowed = false;
}

void CTndTablePopups::OnTimeLimitUpdate(const CTndVariant& data) {
  if (!m_timeLimitWarningAllowed || m_table.m_timeLimitWarningPending) return;
  CTndVariant* left = nullptr;
  if (!data.TryGet("timeleft", &left) || left->ToUInt32() > m_table.m_timeLimitWarningThreshold) return;
  CTndPokerTableDataPlayerState* hero = m_table.m_gameState ? m_table.m_gameState->GetPlayerState(0) : nullptr;
  if (hero != nullptr && hero->IsInHand()) {
    m_table.m_timeLimitWarningPending = true;
    return;
  }
  m_table.ShowTimeLimitWarning();
  m_table.m_timeLimitWarningPending = false;
}

bool CTndTablePopups::IsPopupShown(const char* rootName) {
  const auto popup = MadePopup(rootName);
  return popup && popup->IsShown();
}

std::shared_ptr<ITndAppCommonUIView> CTndTablePopups::MadePopup(const char* rootName) const {
  for (const CTndPokerTableBase::SPopupSlot& slot : m_table.m_popups) {
    if (std::string_view(slot.rootName) == rootName) return slot.view;
  }
  return nullptr;
}

void CTndTablePopups::OpenHudStatsPopup(ITndAppCommonUIView& popup, const CTndVariant& data) {
  if (const auto hover = MadePopup("tableLayoutStageContainerDynamicPopups")) hover->Show(false);
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(&popup);
  if (hud != nullptr) {
    hud->SetPlayer(data.HasKey("idxPlayer") ? Member(data, "idxPlayer").ToInt32() : -1);
    if (data.HasKey("showNotes") && Member(data, "showNotes").ToBool()) {
      hud->OpenNotesPage(m_table.m_desktop && data.HasKey("focusNotesEditor") &&
                         Member(data, "focusNotesEditor").ToBool());
    }
  }
  popup.Show(true);
}

bool CTndTablePopups::IsHudPopupShown() {
  const auto popup = MadePopup("tableHUDStatsPopup");
  return popup && popup->IsShown();
}

bool CTndTablePopups::IsNoteEditorFocused() {
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(MadePopup("tableHUDStatsPopup").get());
  return hud != nullptr && hud->IsNoteEditorFocused();
}

std::shared_ptr<ITndAppCommonUIView> CTndTablePopups::EnsurePopup(CTndPokerTableBase::SPopupSlot& slot) {
  if (slot.view) return slot.view;
  const bool chat = std::string_view(slot.rootName) == "tableChatPopup";
  const char* rootName = slot.rootName;
  if (std::string_view(rootName) == "loyaltyBriefInfoPopup" && Member(m_table.m_variables, "useLoyalty2026").ToBool()) {
    rootName = "loyalty2026BriefInfoPopup";
  }
  libvint::IStage* stage =
      slot.kind == CTndPokerTableBase::kComponentModal ? m_table.GetModalStage() : m_table.GetUILayoutStage();
  slot.view = MakeView(slot.factory, stage, rootName, slot.kind);
  if (!slot.view && chat)
    slot.view = MakeView(slot.factory, m_table.GetModalStage(), rootName, CTndPokerTableBase::kComponentModal);
  return slot.view;
}

std::shared_ptr<ITndAppCommonUIView> CTndTablePopups::MakeView(
    STndTableControlFactories::TViewFactory STndTableControlFactories::*factory, libvint::IStage* stage,
    const char* rootName, int32_t kind, const std::function<void(ITndAppCommonUIView& view)>& prepare) {
  const STndTableControlFactories::TViewFactory& make = m_table.m_factories.*factory;
  if (!make || stage == nullptr) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> view = make(m_table);
  if (!view) return nullptr;
  if (prepare) prepare(*view);
  stage->GetStageObject().Lock();
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared(rootName);
  const bool created = root && view->Create(root, m_table.DefinitionVariant());
  stage->GetStageObject().Unlock();
  if (!created) return nullptr;
  m_table.AddModuleComponent(view);
  m_table.AttachComponent(view, kind);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view))
    m_table.AddMessageCallback(callback);
  return view;
}

}  // namespace tndpokerlib
