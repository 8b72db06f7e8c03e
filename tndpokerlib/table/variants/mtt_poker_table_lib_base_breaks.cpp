#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/core/event_listener.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/stage_poster.h"
#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"
#include "tndpokerlib/table/variants/mtt_table_internal.h"

namespace tndpokerlib {
namespace {

using TndRecord::MemberPointer;

constexpr int32_t kHandOver = 4;
constexpr int32_t kDesktopPlatform = 1;

int32_t RebuyKindOf(const TTndString<char>& type) {
  if (type == "rebuy") return 1;
  if (type == "rebuybroke") return 2;
  if (type == "rebuydisable") return 3;
  return 0;
}

int32_t AddOnKindOf(const TTndString<char>& type) {
  if (type == "addon") return 1;
  if (type == "addondisable") return 2;
  return 0;
}

int32_t Int32Of(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

int32_t RoundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

bool IsEmpty(const libvint::SRect& rect) { return rect.left == rect.right || rect.top == rect.bottom; }

// The desktop platform never makes the two popups exclusive; the client
// runs on it only.
int32_t PlatformId() { return kDesktopPlatform; }

}  // namespace

bool CMttPokerTableLibBase::ReadOffer(const CTndVariant& payload, bool rebuy, int64_t now,
                                      STndMttRebuyAddonOffer& offer) {
  const CTndVariant* type = MemberPointer(payload, "type");
  if (type == nullptr || type->GetType() != CTndVariant::TYPE_STRING) return false;
  const int32_t kind = rebuy ? RebuyKindOf(type->GetStringRef()) : AddOnKindOf(type->GetStringRef());
  if (kind == 0) return false;
  STndMttRebuyAddonOffer read;
  int64_t value = 0;
  if (mtt::ReadInt64(MemberPointer(payload, "maxmultiplier"), false, false, value)) read.maxMultiplier = Int32Of(value);
  if (mtt::ReadInt64(MemberPointer(payload, "stacklimit"), false, false, value)) read.stackLimit = value;
  if (mtt::ReadInt64(MemberPointer(payload, "cost"), false, true, value)) read.cost = value;
  if (mtt::ReadInt64(MemberPointer(payload, "rake"), false, true, value)) read.rake = value;
  if (mtt::ReadInt64(MemberPointer(payload, "chips"), true, true, value)) read.chips = Int32Of(value);
  if (mtt::ReadInt64(MemberPointer(payload, "rebuytimeout"), true, true, value)) read.timeout = Int32Of(value);
  read.receivedAt = now;
  (rebuy ? read.rebuyKind : read.addOnKind) = kind;
  offer = read;
  return true;
}

bool CMttPokerTableLibBase::Overlaps(const libvint::SRect& a, const libvint::SRect& b) {
  if (IsEmpty(a) || IsEmpty(b)) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool CMttPokerTableLibBase::ParseRebuyAddonOffer(const CTndVariant& payload, bool rebuy) {
  return ReadOffer(payload, rebuy, TndGetServerTime(), rebuy ? m_rebuyOffer : m_addOnOffer);
}

bool CMttPokerTableLibBase::ComputeCanRebuy() {
  if (!m_rebuyAvailable) return false;
  return m_rebuyOffer.stackLimit <= 0 || m_rebuyOffer.stackLimit >= m_heroStack;
}

bool CMttPokerTableLibBase::IsRebuyPopupShown() {
  if (!m_rebuyPopup) return false;
  CTndStageLock lock(GetModalStage());
  return m_rebuyPopup->IsShown();
}

bool CMttPokerTableLibBase::IsHandInProgress() {
  CTndPokerDataTableState* state = GetDataTableState();
  return state == nullptr || state->GetTableStatus() != kHandOver;
}

void CMttPokerTableLibBase::SetStagePopupShown(const std::shared_ptr<ITndAppCommonUIView>& popup,
                                               libvint::IStage* stage, bool show) {
  if (!popup) return;
  CTndStageLock lock(stage);
  if (popup->IsShown() != show) popup->Show(show);
}

bool CMttPokerTableLibBase::OnTournamentNotice(const CTndVariant& payload) {
  const CTndVariant* type = MemberPointer(payload, "type");
  if (type == nullptr) return false;
  if (type->GetType() == CTndVariant::TYPE_STRING && type->GetStringRef() == "break") {
    const CTndVariant* kind = MemberPointer(payload, "breaktype");
    if (kind != nullptr && kind->GetType() == CTndVariant::TYPE_STRING && kind->GetStringRef() == "break") {
      OnBreakNotice(payload);
    }
    return true;
  }
  bool taken = false;
  if (m_notificationPopup) {
    CTndStageLock lock(GetModalStage());
    taken = m_notificationPopup->TakeNotice(payload);
  }
  if (taken) {
    CTndPokerSoundsManager* sounds = nullptr;
    if (!IsRailOrReplay() && TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) {
      sounds->PlayNotificationSound(GetGameStage());
    }
    return true;
  }
  if (ParseRebuyAddonOffer(payload, true)) {
    OnRebuyNotice();
    return true;
  }
  if (ParseRebuyAddonOffer(payload, false)) {
    OnAddOnNotice();
    return true;
  }
  return false;
}

void CMttPokerTableLibBase::OnBreakNotice(const CTndVariant& payload) {
  m_onBreak = true;
  if (IsRailOrReplay() || IsHandInProgress()) {
    if (m_breakPopupOpenedAtLoad) return;
    m_duringHand = true;
    ShowBreakSimplePopup(payload);
    return;
  }
  m_duringHand = false;
  if (!IsRebuyPopupShown()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP);
    return;
  }
  ShowBreakSimplePopup(payload);
}

void CMttPokerTableLibBase::CreateBreakSimplePopup() {
  if (m_breakPopup) return;
  const STndTableControlFactories& factories = Factories();
  std::shared_ptr<ITndPokerMttBreakSimplePopup> popup =
      factories.mttBreakSimplePopup ? factories.mttBreakSimplePopup(*this) : nullptr;
  if (!InstallView(popup, GetModalStage(), "mttBreakSimplePopup", {kComponentModal})) return;
  m_breakPopup = popup;
  CTndStageLock lock(GetModalStage());
  m_breakPopup->SetTournamentId(TournamentId());
}

void CMttPokerTableLibBase::ShowBreakSimplePopup(const CTndVariant& notice) {
  CreateBreakSimplePopup();
  if (!m_breakPopup) return;
  libvint::IStage* modal = GetModalStage();
  {
    CTndStageLock lock(modal);
    m_breakPopup->SetBreakContinues(mtt::Int64Of(notice, "continues", 0));
    m_breakPopup->Show(true);
    m_breakPopup->SetDuringHand(m_duringHand);
  }
  if (m_duringHand) WatchModalLayout(modal);
  SetStagePopupShown(m_advancedPopup, GetUILayoutStage(), false);
}

void CMttPokerTableLibBase::WatchModalLayout(libvint::IStage* stage) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (object == nullptr) return;
  // The event comes on the render thread with the stage locked: the
  // listener only posts, the overlap is measured on the message thread.
  const CTndStagePoster poster(stage);
  if (m_layoutListener) object->RemoveEventListener(m_layoutListener);
  m_layoutListener = libvint::CEventListener::Create(
      "stagelayoutrecalculated", [poster](libvint::IEvent*) { poster.Post(VRM_TNDPOKERLIB_MTT_LAYOUT_RECALCULATED); });
  object->AddEventListener(m_layoutListener);
}

void CMttPokerTableLibBase::UpdateBreakPopupOverlap() {
  libvint::IStage* modal = GetModalStage();
  libvint::IStage* game = GetGameStage();
  if (!m_breakPopup || modal == nullptr) return;
  libvint::SRect popup{};
  {
    CTndStageLock lock(modal);
    if (!m_breakPopup->IsShown()) return;
    popup = m_breakPopup->GetBounds();
  }
  bool overlaps = false;
  if (m_duringHand && game != nullptr) {
    const int32_t modalWidth = modal->GetStageSize().width;
    const double scale = modalWidth > 0 ? static_cast<double>(game->GetStageSize().width) / modalWidth : 1.0;
    const libvint::SRect scaled{RoundHalfUp(popup.left * scale), RoundHalfUp(popup.top * scale),
                                RoundHalfUp(popup.right * scale), RoundHalfUp(popup.bottom * scale)};
    CTndPokerDataTableState* state = GetDataTableState();
    CTndStageLock lock(game);
    for (const std::shared_ptr<ITndPokerTablePlayerContainer>& seat : SeatViews()) {
      auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get());
      CTndPokerTableDataPlayerState* player =
          view != nullptr && state != nullptr ? state->GetPlayer(static_cast<uint32_t>(view->GetSeatIndex())) : nullptr;
      if (player == nullptr || (player->GetStatus() != 1 && player->GetStatus() != 2) || !view->HasHoleCards()) {
        continue;
      }
      libvint::SRect cards{};
      if (view->GetHoleCardsBounds(cards) && Overlaps(cards, scaled)) {
        overlaps = true;
        break;
      }
    }
  }
  CTndStageLock lock(modal);
  m_breakPopup->SetOverlaps(overlaps);
}

void CMttPokerTableLibBase::EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage) {
  CTndPokerTableBase::EnterOrientationModalStage(orientation, stage);
  if (!m_duringHand || !m_breakPopup) return;
  bool shown = false;
  {
    CTndStageLock lock(stage);
    shown = m_breakPopup->IsShown();
  }
  if (shown) WatchModalLayout(stage);
}

int32_t CMttPokerTableLibBase::OnRefreshRequest(const CTndVariant& data) {
  const int32_t result = CTndPokerTableBase::OnRefreshRequest(data);
  if (result == 0 && m_duringHand) UpdateBreakPopupOverlap();
  return result;
}

void CMttPokerTableLibBase::OnTableUpdate(const CTndVariant& payload) {
  CTndPokerTableBase::OnTableUpdate(payload);
  m_duringHand = false;
  if (IsRailOrReplay() || !m_onBreak || m_breakPopupOpenedAtLoad || m_advancedPending || m_advancedShown ||
      IsRebuyPopupShown()) {
    return;
  }
  CTndVariant record;
  const int64_t breakEnds = ReadTournament(record) ? mtt::Int64Of(record, "breakEnds", 0) : 0;
  // Signed: a break end already past leaves nothing to open the popup for.
  if (breakEnds != 0 && breakEnds - TndGetServerTime() > m_breakEndMargin) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP);
  }
}

void CMttPokerTableLibBase::OnAdvancedBreakPopupDelayElapsed() {
  m_advancedDelayCall.reset();
  if (m_onBreak && !IsRailOrReplay() && (!m_breakPopupOpenedAtLoad || m_openAdvancedAtLoad)) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP);
  }
  m_advancedPending = false;
}

void CMttPokerTableLibBase::OpenAdvancedBreakPopup() {
  if (CreateAdvancedBreakPopup() && m_advancedPopup) {
    // Told before it shows: the player's popup may open closer to the break's end.
    if (m_advancedAskedByPlayer) {
      if (auto* popup = dynamic_cast<CTndPokerMttBreakAdvancedPopup*>(m_advancedPopup.get())) {
        CTndStageLock lock(GetUILayoutStage());
        popup->SetCloseAtBreakEnd(true);
      }
    }
    SetStagePopupShown(m_advancedPopup, GetUILayoutStage(), true);
    SetStagePopupShown(m_breakPopup, GetModalStage(), false);
    if (m_infoPopup) {
      CTndStageLock lock(GetModalStage());
      if (PlatformId() == kDesktopPlatform) m_infoPopupWasVisible = m_infoPopup->IsShown();
      m_infoPopup->Show(false);
    }
  }
  m_advancedAskedByPlayer = false;
}

void CMttPokerTableLibBase::OnAdvancedPopupHidden() {
  CreateBreakSimplePopup();
  SetStagePopupShown(m_breakPopup, GetModalStage(), true);
  if (PlatformId() == kDesktopPlatform && m_infoPopup) {
    CTndStageLock lock(GetModalStage());
    m_infoPopup->Show(m_infoPopupWasVisible);
  }
  m_breakPopupOpenedAtLoad = false;
}

void CMttPokerTableLibBase::OnBreakNoticeClicked() {
  if (IsRailOrReplay() || IsRebuyPopupShown()) return;
  PostTableMessage(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP);
  m_advancedAskedByPlayer = true;
  m_breakPopupOpenedAtLoad = false;
}

void CMttPokerTableLibBase::OnNewHand() {
  if (!(m_onBreak && m_duringHand)) {
    bool advancedShown = false;
    if (m_advancedPopup) {
      CTndStageLock lock(GetUILayoutStage());
      advancedShown = m_advancedPopup->IsShown();
    }
    if (advancedShown) {
      SetStagePopupShown(m_advancedPopup, GetUILayoutStage(), false);
    } else {
      SetStagePopupShown(m_breakPopup, GetModalStage(), false);
    }
    m_onBreak = false;
    m_breakPopupOpenedAtLoad = false;
    m_advancedShown = false;
  }
  if (!IsRailOrReplay() && m_onTheBubble && GetSettingsCache().IsItmBubbleEnabled()) {
    PostTableMessage(VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW);
  }
}

void CMttPokerTableLibBase::BreakAtLoad(const CTndVariant& record, bool haveRecord) {
  if (m_breakPopup || IsRebuyPopupShown() || !haveRecord) return;
  const CTndVariant* status = MemberPointer(record, "tournamentStatus");
  if (status == nullptr || status->GetType() != CTndVariant::TYPE_STRING || status->GetStringRef() != "ON_BREAK") {
    return;
  }
  PostTableMessage(m_openAdvancedAtLoad ? VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP : VRM_TNDPOKERLIB_MTT_ON_BREAK);
  m_onBreak = true;
  m_breakPopupOpenedAtLoad = true;
}

void CMttPokerTableLibBase::OnRebuyNotice() {
  const int32_t kind = m_rebuyOffer.rebuyKind;
  if (kind == 2) {
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
    PostTableMessage(VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
  } else {
    m_rebuyOffer.timeout = 0;
  }
  const bool available = kind != 3;
  if (available == m_rebuyAvailable) return;
  m_rebuyAvailable = available;
  m_canRebuy = ComputeCanRebuy();
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE, CTndVariant(m_canRebuy));
}

void CMttPokerTableLibBase::OnAddOnNotice() {
  m_addOnOffer.timeout = 0;
  const bool available = m_addOnOffer.addOnKind == 1;
  if (available == m_addOnAvailable) return;
  m_addOnAvailable = available;
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE, CTndVariant(m_addOnAvailable));
}

void CMttPokerTableLibBase::RefreshTableView() {
  CTndPokerTableBase::RefreshTableView();
  CTndPokerDataTableState* state = GetDataTableState();
  if (CTndPokerTableDataPlayerState* hero = state != nullptr ? state->GetHeroPlayer() : nullptr) {
    m_heroStack = hero->GetStack();
    const bool canRebuy = ComputeCanRebuy();
    if (canRebuy != m_canRebuy) {
      m_canRebuy = canRebuy;
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE, CTndVariant(m_canRebuy));
    }
  }
  if (!m_hasBounties || m_bounties.GetType() != CTndVariant::TYPE_MAP) return;
  // The kept payload is copied: the badge update may replace it.
  const CTndVariant bounties = m_bounties;
  if (IsMysteryProgressive()) {
    if (const CTndVariant* list = MemberPointer(bounties, "mpko")) UpdateJPPKOBounties(*list);
  } else if (const CTndVariant* list = MemberPointer(bounties, "d")) {
    UpdateBounties(*list);
  }
}

void CMttPokerTableLibBase::OpenRebuyAddonPopup() {
  if (IsRailOrReplay()) return;
  if (!m_rebuyPopup) {
    const STndTableControlFactories& factories = Factories();
    std::shared_ptr<ITndAppCommonUIView> popup =
        factories.mttRebuyAddonPopup ? factories.mttRebuyAddonPopup(*this) : nullptr;
    if (InstallView(popup, GetModalStage(), "mttRebuyAddonPopup", {kComponentModal})) m_rebuyPopup = popup;
  }
  SetStagePopupShown(m_rebuyPopup, GetModalStage(), true);
  SetStagePopupShown(m_advancedPopup, GetUILayoutStage(), false);
  SetStagePopupShown(m_breakPopup, GetModalStage(), true);
}

void CMttPokerTableLibBase::OnRebuyError(const TTndString<char>& status, const CTndVariant& payload) {
  if (status != "error") return;
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (code == nullptr) return;
  ShowTableMessageBox("", "message." + code->ToString(), 1, nullptr, {}, "", 0);
}

void CMttPokerTableLibBase::OnAddOnError(const TTndString<char>& status, const CTndVariant& payload) {
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (status != "error" || code == nullptr || code->GetType() != CTndVariant::TYPE_STRING ||
      code->GetStringRef() != "INSUFFICIENT_FUNDS") {
    return;
  }
  ShowTableMessageBox(
      "", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
      [](int32_t result, const CTndVariant&) {
        if (result == 0) TndOpenLink("pokercashierdeposit", false);
      },
      {}, "", 0);
}

}  // namespace tndpokerlib
