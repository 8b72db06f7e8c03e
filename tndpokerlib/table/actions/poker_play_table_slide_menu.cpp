#include "tndpokerlib/table/actions/poker_play_table_slide_menu.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_play_table_slide_menu_data_provider.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;

// Game kinds of the table state.
constexpr int32_t kKindCash = 0;
constexpr int32_t kKindTournament = 1;
constexpr int32_t kKindSitAndGo = 2;
constexpr int32_t kKindJackpotSitAndGo = 3;

}  // namespace

CTndPokerPlayTableSlideMenu::CTndPokerPlayTableSlideMenu(ITndPokerTable* table, ITndPokerTokenData* session)
    : m_table(table), m_session(session) {}

bool CTndPokerPlayTableSlideMenu::Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject,
                                         const CTndVariant& definitions) {
  if (m_table == nullptr || !CTndGenericSlideMenu::Create(menuObject, definitions)) return false;
  m_created = true;
  return true;
}

std::shared_ptr<CTndGenericSlideMenuDataProvider> CTndPokerPlayTableSlideMenu::CreateDataProvider() {
  return std::make_shared<CTndPokerPlayTableSlideMenuDataProvider>();
}

CTndPokerPlayTableSlideMenuDataProvider* CTndPokerPlayTableSlideMenu::Provider() const {
  return static_cast<CTndPokerPlayTableSlideMenuDataProvider*>(GetDataProvider().get());
}

libvint::IWindow* CTndPokerPlayTableSlideMenu::Window() const {
  const auto root = const_cast<CTndPokerPlayTableSlideMenu*>(this)->GetRootObject();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  libvint::IStage* stage = object ? object->GetStage() : nullptr;
  return stage ? stage->GetWindow() : nullptr;
}

void CTndPokerPlayTableSlideMenu::UpdateFilterContext() {
  if (!m_created || Provider() == nullptr) return;
  libvint::IWindow* window = Window();
  CTndVariant context;
  context.SetKey("fullscreenOn", window != nullptr && window->IsFullScreen());
  bool buyIn = false;
  bool leaderboard = false;
  Text type;
  if (m_table->IsReplayer()) {
    type = "replay";
  } else if (m_table->IsObserving()) {
    type = "rail";
  } else if (CTndPokerDataTableState* state = m_table->GetDataTableState()) {
    const int32_t kind = state->GetTableType();
    auto* leaderboards = FindTable<ITndPokerDBLeaderboardsTable>(TndGetPokerDataStore(), kLeaderboardsTableGuid);
    leaderboard = leaderboards != nullptr && leaderboards->HasActiveLeaderboards(kind);
    const auto parameters = m_table->GetTableParameters();
    if (kind == kKindCash) {
      type = "cash";
      buyIn = parameters != nullptr && parameters->tableId != 0;
    } else if (kind == kKindTournament) {
      type = "mtt";
      buyIn = m_table->IsRebuyAvailable() || m_table->IsAddOnAvailable();
    } else if (kind == kKindSitAndGo) {
      type = "sng";
    } else if (kind == kKindJackpotSitAndGo) {
      type = "tridora";
    } else {
      leaderboard = false;
    }
  }
  context.SetKey("buyIn", buyIn);
  context.SetKey("leaderboard", leaderboard);
  context.SetKey("tableType", type);
  context.SetKey("jurisdiction", m_session != nullptr ? m_session->GetJurisdiction() : Text());
  Provider()->SetFilterContext(context);
  Provider()->Refresh();
}

bool CTndPokerPlayTableSlideMenu::Show(bool show) {
  if (show) UpdateFilterContext();
  return CTndGenericSlideMenu::Show(show);
}

int32_t CTndPokerPlayTableSlideMenu::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (m_created &&
      (id == kFullScreenEntered || id == kFullScreenLeft || id == VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE)) {
    UpdateFilterContext();
  }
  return -1;
}

void CTndPokerPlayTableSlideMenu::OnItemClicked(libvint::IEvent* event) {
  const auto* record = event != nullptr ? static_cast<const CTndVariant*>(event->GetData()) : nullptr;
  if (record != nullptr) OnItemSelected(*record);
}

void CTndPokerPlayTableSlideMenu::OnItemSelected(const CTndVariant& selection) {
  const CTndVariant* index = MemberPointer(selection, "selection");
  STndTableMenuAction action;
  if (index == nullptr || Provider() == nullptr) return;
  const int32_t position =
      index->GetType() == CTndVariant::TYPE_BOOL ? (index->ToBool() ? 1 : 0) : TndViewReadInt(index, -1);
  if (!Provider()->GetItemAction(position, action)) return;
  bool close = false;
  if (!action.linkId.empty()) {
    TndOpenLink(action.linkId, false);
    close = true;
  }
  if (!action.clickAction.empty()) {
    if (libvint::IWindow* window = Window()) {
      if (action.clickAction == "fullscreenOn") window->EnterFullScreen();
      if (action.clickAction == "fullscreenOff") window->LeaveFullScreen();
    }
    close = true;
  }
  if (action.actionId > 0) {
    CTndVariant payload = action.params.GetType() == CTndVariant::TYPE_MAP ? CTndVariant().DeepCopyFrom(action.params)
                                                                           : CTndVariant(TndVariantMap{});
    if (action.dynamicParams.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const auto& name : action.dynamicParams.GetVector()) {
        if (!name || name->GetType() != CTndVariant::TYPE_STRING || name->GetStringRef() != "gameModuleId") continue;
        const auto parameters = m_table->GetTableParameters();
        payload.SetKey("gameModuleId",
                       CTndVariant().SetInt64(static_cast<int64_t>(parameters ? parameters->moduleId : 0)));
      }
    }
    if (action.broadcast) {
      libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(action.actionId), payload);
    } else {
      auto* root = dynamic_cast<libvint::CDisplayObject*>(GetRootObject().get());
      auto* stage = root != nullptr ? dynamic_cast<libvint::CDisplayObject*>(root->GetStage()) : nullptr;
      if (stage != nullptr) stage->PostMessage(static_cast<uint32_t>(action.actionId), payload);
    }
    close = true;
  }
  if (close) Show(false);
}

}  // namespace tndpokerlib
