#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/lobby/app_aux_tab_control.h"

#include <algorithm>
#include <exception>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonDown = 513;
constexpr int32_t kJackpotSngKind = 3;
constexpr int64_t kMaxTablesWithoutOneWindow = 21;

using TndRecord::MemberPointer;

// Definition numbers that are not numbers read as absent.
int32_t ReadInt(const CTndVariant* value) {
  if (value == nullptr) return 0;
  try {
    return value->ToInt32();
  } catch (const std::exception&) {
    return 0;
  }
}

std::vector<int32_t> ReadIds(const CTndVariant* value) {
  std::vector<int32_t> ids;
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return ids;
  for (const auto& entry : value->GetVector()) {
    if (const int32_t id = ReadInt(entry.get()); id != 0) ids.push_back(id);
  }
  return ids;
}

bool Contains(const std::vector<int32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), static_cast<int32_t>(id)) != ids.end();
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* parent, int32_t index) {
  if (parent == nullptr || index >= parent->GetNumChildren()) return nullptr;
  return parent->GetChildObjectAt(index);
}

void StopAnimation(libvint::IAnimation* animation) {
  if (animation == nullptr || !animation->IsPlaying()) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

void StartAnimation(libvint::IAnimation* animation) {
  if (animation == nullptr || animation->IsPlaying()) return;
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
}

bool TilingActiveIn(const CTndVariant& data) {
  const CTndVariant* active = MemberPointer(data, "IsTilingActive");
  return active != nullptr && active->ToBool();
}

}  // namespace

CAppAuxTabControl::CAppAuxTabControl() = default;
CAppAuxTabControl::~CAppAuxTabControl() = default;

std::shared_ptr<CAppAuxTabControl> CAppAuxTabControl::MakeForLobby() {
  auto control = std::make_shared<CAppAuxTabControl>();
  control->SetMode(kLobbyMode);
  return control;
}

std::shared_ptr<CAppAuxTabControl> CAppAuxTabControl::MakeForTable(ITndPokerTable& table) {
  auto control = std::make_shared<CAppAuxTabControl>();
  control->SetMode(kTableMode);
  control->SetTable(&table);
  return control;
}

bool CAppAuxTabControl::SetMode(int32_t mode) {
  if (m_created || (mode != kTableMode && mode != kLobbyMode)) return false;
  m_mode = mode;
  return true;
}

bool CAppAuxTabControl::SetTable(ITndPokerTable* table) {
  if (m_created || m_mode != kTableMode || m_table != nullptr || table == nullptr) return false;
  m_table = table;
  return true;
}

bool CAppAuxTabControl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  m_oneWindow = TndGetOneWindowModeManager();
  if (m_oneWindow != nullptr && (m_mode == kLobbyMode || !m_oneWindow->IsBoundToWindow())) return false;
  ITndPokerTablesManager* tables = nullptr;
  if (TndQueryPokerService(kTablesManagerGuid, &tables)) m_tablesManager = tables;
  m_name = root->GetName();
  m_stage = root->GetStage();
  m_created = true;
  CTndStageLock lock(m_stage);
  AttachToStage(m_stage);
  const SObjects* objects = m_objects.Current();
  if (objects == nullptr || objects->root == nullptr) return true;
  // A strip without its status item cannot show what the tables do.
  if (objects->items.size() < 2) return false;
  ReadSetup(definitions);
  // Hidden until shown, and the lobby's home item until a location asks for it.
  objects->root->SetVisible(false);
  SetHomeItemActive(false);
  return true;
}

void CAppAuxTabControl::ReadSetup(const CTndVariant& definitions) {
  const CTndVariant* id = MemberPointer(m_objects.Current()->root->GetTag(), "setupDataDefId");
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) return;
  const CTndVariant* setup = MemberPointer(definitions, id->GetStringRef().c_str());
  if (setup == nullptr) return;
  m_homeVisibleMessages = ReadIds(MemberPointer(*setup, "lobbyLocationHomeButtonVisibleMessages"));
  m_homeHideMessages = ReadIds(MemberPointer(*setup, "lobbyLocationHomeButtonHideMessages"));
  m_setupMessages = ReadIds(MemberPointer(*setup, "itemsSetupListenMessages"));
  m_homeBroadcastId = ReadInt(MemberPointer(*setup, "homeButtonClickBroadcastMessage"));
  m_homePostId = ReadInt(MemberPointer(*setup, "homeButtonClickPostMessage"));
  m_tournamentHomeBroadcastId = ReadInt(MemberPointer(*setup, "homeButtonMttClickBroadcastMessage"));
  if (const CTndVariant* texture = MemberPointer(*setup, "mttHomeButtonTextureId");
      texture != nullptr && texture->GetType() == CTndVariant::TYPE_STRING) {
    m_tournamentHomeTexture = texture->GetStringRef();
  }
}

void CAppAuxTabControl::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_objects.Bind(stage, [&](SObjects& objects) {
    objects.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
    if (objects.root == nullptr) return false;
    for (int32_t n = 0;; ++n) {
      auto* item = dynamic_cast<libvint::CDisplayObject*>(
          stage->FindObjectByName(TTndString<char>::Format("%sItem%d", m_name.c_str(), n)));
      if (item == nullptr) break;
      SItem parts;
      parts.item = item;
      parts.child0 = ChildAt(item, 0);
      parts.child1 = ChildAt(item, 1);
      if (parts.child1 != nullptr) {
        parts.image = static_cast<libvint::IImage*>(parts.child1->QueryKind(libvint::kQueryKindImage));
        parts.animation = static_cast<libvint::IAnimation*>(parts.child1->QueryKind(libvint::kQueryKindAnimation));
      }
      parts.child2 = ChildAt(item, 2);
      objects.items.push_back(parts);
    }
    return true;
  });
}

bool CAppAuxTabControl::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show && m_oneWindow != nullptr && !m_oneWindow->IsTilingActive()) return false;
  if (show) {
    AttachToStage(m_stage);
    UpdateItems();
  }
  const SObjects* objects = m_objects.Current();
  TndSetShown(objects ? objects->root : nullptr, show);
  m_shown = show;
  return true;
}

void CAppAuxTabControl::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  const SObjects* objects = m_objects.Current();
  if (objects == nullptr) return;
  if (m_mode == kLobbyMode && !objects->items.empty()) m_savedHomeTouchable = objects->items[0].item->IsTouchable();
  TndSetShown(objects->root, false);
}

void CAppAuxTabControl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  AttachToStage(m_stage);
  UpdateItems();
  SetHomeItemActive(m_savedHomeTouchable);
  if (const SObjects* objects = m_objects.Current()) TndSetShown(objects->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CAppAuxTabControl::GetRootObject() {
  const SObjects* objects = m_objects.Current();
  return objects && objects->root ? objects->root->shared_from_this() : nullptr;
}

void CAppAuxTabControl::SetHomeItemActive(bool active) {
  const SObjects* objects = m_objects.Current();
  if (m_mode != kLobbyMode || objects == nullptr || objects->items.empty()) return;
  const SItem& home = objects->items[0];
  TndSetShown(home.child0, active);
  TndSetShown(home.child1, active);
  home.item->SetTouchable(active);
}

bool CAppAuxTabControl::IsTournamentTable() const {
  const auto parameters = m_table ? m_table->GetParameters() : nullptr;
  return parameters != nullptr && parameters->mttTournamentId != 0;
}

void CAppAuxTabControl::UpdateItems() {
  const SObjects* objects = m_objects.Current();
  if (objects == nullptr || objects->items.size() < 2) return;
  bool offers = false;
  if (m_mode == kTableMode && m_table != nullptr) {
    const auto parameters = m_table->GetParameters();
    if (IsTournamentTable()) {
      if (objects->items[0].image != nullptr) objects->items[0].image->SetTextureByName(m_tournamentHomeTexture);
    } else {
      // A replayer's hand has no game to open another table of.
      offers = !m_table->IsObserving() && !m_table->IsReplayer();
      if (offers && parameters && parameters->cashGameId > 0) {
        if (!m_tableAssigned) m_tableAssigned = parameters->tableId != 0;
        offers = m_tableAssigned;
      }
    }
  }
  if (m_tablesManager == nullptr) return;
  const int64_t loading = m_tablesManager->GetLoadingTablesCount();
  int64_t maximum = m_oneWindow ? m_oneWindow->GetMaxActiveTables() : kMaxTablesWithoutOneWindow;
  int64_t open = m_tablesManager->GetOpenedTablesCount(false, false);
  if (m_oneWindow != nullptr && m_oneWindow->IsTilingActive()) {
    maximum = m_oneWindow->GetMaxActiveTables();
    open = m_oneWindow->GetActiveTablesCount();
  }
  const SItem& status = objects->items[1];
  bool busy = false;
  if (open == maximum) {
    StopAnimation(status.animation);
    TndSetShown(status.item, false);
  } else if (loading > 0) {
    if (status.child1 != nullptr && !status.child1->IsVisible()) {
      StartAnimation(status.animation);
      status.child1->SetVisible(true);
    }
    TndSetShown(status.child2, false);
    TndSetShown(status.item, true);
    busy = true;
  } else {
    StopAnimation(status.animation);
    TndSetShown(status.child1, false);
    TndSetShown(status.child2, offers);
    TndSetShown(status.item, offers);
  }
  if (m_mode == kTableMode && objects->items.size() >= 3) {
    TndSetShown(objects->items[2].item, busy && offers);
    TndSetShown(objects->items[2].child2, busy && offers);
  }
}

void CAppAuxTabControl::OpenSameGameTable() {
  if (m_table == nullptr || IsTournamentTable()) return;
  const auto parameters = m_table->GetParameters();
  if (!parameters) return;
  CTndVariant payload(TndVariantMap{});
  if (parameters->sngId > 0) {
    CTndPokerDataTableState* model = m_table->GetDataTableState();
    const bool jackpot = model != nullptr && model->GetTableKind() == kJackpotSngKind;
    payload.SetKey("sngId", parameters->sngId);
    Broadcast(jackpot ? VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE : VRM_TNDPOKERLIB_OPEN_SNG_TABLE, payload);
  } else if (parameters->cashGameId > 0) {
    payload.SetKey("cashGameId", parameters->cashGameId);
    Broadcast(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, payload);
  }
}

void CAppAuxTabControl::Broadcast(uint32_t id, const CTndVariant& data) {
  libvint::CBoss::GetInstance()->PostMessage(id, data);
}

void CAppAuxTabControl::OnItemPressed(size_t index) {
  const SObjects* objects = m_objects.Current();
  if (index == 0) {
    if (m_mode == kTableMode && IsTournamentTable() && m_tournamentHomeBroadcastId != 0) {
      CTndVariant tournament;
      tournament.SetUInt64(m_table->GetParameters()->mttTournamentId);
      Broadcast(static_cast<uint32_t>(m_tournamentHomeBroadcastId), tournament);
      return;
    }
    if (m_homeBroadcastId > 0) Broadcast(static_cast<uint32_t>(m_homeBroadcastId), CTndVariant());
    if (m_homePostId > 0 && objects->root != nullptr) {
      objects->root->PostMessage(static_cast<uint32_t>(m_homePostId), CTndVariant());
    }
    return;
  }
  const SItem& item = objects->items[index];
  if (item.child2 == nullptr) return;
  if (item.child2->IsVisible()) {
    OpenSameGameTable();
  } else if (m_tablesManager != nullptr) {
    m_tablesManager->RefreshServerTables();
  }
}

int32_t CAppAuxTabControl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const SObjects* objects = m_objects.Current();
  if (!m_shown || objects == nullptr) {
    if (sender == nullptr && id == VRM_TNDPOKERLIB_TILING_STATE_CHANGED && m_oneWindow != nullptr &&
        TilingActiveIn(data)) {
      Show(true);
    }
    return -1;
  }
  if (sender != nullptr) {
    if (id == kLeftButtonDown) {
      for (size_t i = 0; i < objects->items.size(); ++i) {
        if (sender != static_cast<libvint::IDisplayObject*>(objects->items[i].item)) continue;
        OnItemPressed(i);
        return 0;
      }
    } else if (id == VRM_TNDPOKERLIB_TABLE_ID_CHANGED && !m_tableAssigned && m_table != nullptr) {
      const auto parameters = m_table->GetParameters();
      if (parameters && parameters->cashGameId > 0 && parameters->tableId != 0) {
        m_tableAssigned = true;
        CTndStageLock lock(m_stage);
        UpdateItems();
      }
    }
  } else {
    if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
      Show(false);
      return -1;
    }
    if (id == VRM_TNDPOKERLIB_TILING_STATE_CHANGED && m_oneWindow != nullptr) {
      if (!TilingActiveIn(data)) Show(false);
      return -1;
    }
  }
  if (Contains(m_setupMessages, id)) {
    CTndStageLock lock(m_stage);
    UpdateItems();
  } else if (m_mode == kLobbyMode && Contains(m_homeVisibleMessages, id)) {
    CTndStageLock lock(m_stage);
    SetHomeItemActive(false);
  } else if (m_mode == kLobbyMode && Contains(m_homeHideMessages, id)) {
    CTndStageLock lock(m_stage);
    SetHomeItemActive(true);
  }
  return -1;
}

}  // namespace tndpokerlib
