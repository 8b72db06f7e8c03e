#include "tndpokerlib/table/actions/poker_table_buttons_side_bar.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr const char* kExtraButtonSetting = "tableSideBarExtraButton";

// The single entry of a per-orientation array, or the entry of the
// orientation (1 portrait, 2 landscape).
const CTndVariant* ForOrientation(const CTndVariant* array, int32_t orientation) {
  if (array == nullptr || array->GetType() != CTndVariant::TYPE_VECTOR || array->Count() == 0) return nullptr;
  if (array->Count() == 1) return TndTableElement(array, 0);
  return TndTableElement(array, orientation == 1 ? 0 : 1);
}

bool Lists(const CTndVariant* ids, int32_t id) {
  for (const TndVariantPtr& entry : TndTableElements(ids)) {
    if (entry && TndTableReadInt32(entry.get()) == id) return true;
  }
  return false;
}

// A "touchMsg" or "touchMsgSelected" value: a record with its parts, or the id.
void ReadMessage(const CTndVariant& value, int32_t& id, CTndVariant& data, bool& broadcast, bool& mainWindow) {
  if (value.GetType() != CTndVariant::TYPE_MAP) {
    id = TndTableReadInt32(&value);
    return;
  }
  id = TndTableReadInt32(TndRecord::MemberPointer(value, "msg"));
  if (const CTndVariant* param = TndRecord::MemberPointer(value, "msgParam")) data.DeepCopyFrom(*param);
  const CTndVariant* all = TndRecord::MemberPointer(value, "broadcast");
  const CTndVariant* root = TndRecord::MemberPointer(value, "rootwnd");
  broadcast = all != nullptr && all->ToBool();
  mainWindow = root != nullptr && root->ToBool();
}

void Post(libvint::CDisplayObject* through, int32_t id, const CTndVariant& data, bool broadcast, bool mainWindow) {
  if (id <= 0) return;
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  if (broadcast) {
    boss->PostMessage(static_cast<uint32_t>(id), data);
  } else if (mainWindow) {
    TndPostToMainWindow(static_cast<uint32_t>(id), data);
  } else if (through != nullptr) {
    through->PostMessage(static_cast<uint32_t>(id), data);
  }
}

}  // namespace

CTndPokerTableButtonsSideBar::CTndPokerTableButtonsSideBar(ITndPokerTable* table) : m_table(table) {
  IPromotionsHelperService* promotions = nullptr;
  void* item = nullptr;
  if (TndQueryPokerService(kPromotionsHelperServiceGuid, &promotions) &&
      promotions->QueryItemInterface(kBingoItemInterfaceId, true, &item)) {
    m_bingo = static_cast<IBingoPromotionProviderItem*>(item);
  }
  TndQueryPokerService(kTableHUDServiceGuid, &m_hud);
}

CTndPokerTableButtonsSideBar::~CTndPokerTableButtonsSideBar() = default;

bool CTndPokerTableButtonsSideBar::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                          const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || m_table == nullptr || object->GetStage() == nullptr) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  if (object->GetName().empty()) return false;
  m_name = object->GetName();
  const CTndVariant* configurationId = TndRecord::MemberPointer(object->GetTag(), "configurationId");
  if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
  const CTndVariant* configuration = TndRecord::MemberPointer(definitions, configurationId->ToString().c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* priorities = TndRecord::MemberPointer(*configuration, "placeholdersButtonsAndPriority");
  if (priorities == nullptr || priorities->GetType() != CTndVariant::TYPE_VECTOR) return false;
  const CTndVariant* buttons = TndRecord::MemberPointer(*configuration, "buttons");
  if (buttons == nullptr || buttons->GetType() != CTndVariant::TYPE_MAP) return false;
  m_configuration.DeepCopyFrom(*configuration);
  m_priorities.clear();
  for (const TndVariantPtr& list : priorities->GetVector()) {
    std::vector<int32_t>& kinds = m_priorities.emplace_back();
    for (const TndVariantPtr& entry : TndTableElements(list.get())) {
      if (!entry || (!entry->IsNumber() && entry->GetType() != CTndVariant::TYPE_STRING)) continue;
      const int32_t kind = TndTableReadInt32(entry.get());
      if (kind >= 1 && kind <= 4) kinds.push_back(kind);
    }
  }
  CTndPokerDataTableState* state = m_table->GetDataTableState();
  m_tableType = state != nullptr ? state->GetTableType() : -1;
  if (auto* settings = FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid)) {
    CTndVariant* extra = nullptr;
    if (settings->GetValuePtr(kExtraButtonSetting, &extra) && extra != nullptr) {
      m_extraButtonIndex = TndTableReadInt32(extra);
    }
  }
  if (auto* leaderboards = FindTable<ITndPokerDBLeaderboardsTable>(TndGetPokerDataStore(), kLeaderboardsTableGuid)) {
    m_leaderboards = leaderboards->HasActiveLeaderboards(m_tableType);
  }
  m_seatCount = static_cast<int32_t>(m_table->GetSeatCount());
  m_stage = object->GetStage();
  Show(true);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableButtonsSideBar::GetRootObject() {
  return m_parts != nullptr && m_parts->root != nullptr ? m_parts->root->GetSharedPtr() : nullptr;
}

bool CTndPokerTableButtonsSideBar::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    const int32_t orientation = TndViewDeviceOrientation();
    BindDisplayObjects(m_stage, orientation);
    ApplySeatsConfiguration(orientation);
    AssignButtons();
  }
  m_shown = show;
  if (m_parts != nullptr && m_parts->root != nullptr) m_parts->root->SetVisible(show);
  return true;
}

void CTndPokerTableButtonsSideBar::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  BindDisplayObjects(stage, orientation);
  ApplySeatsConfiguration(orientation);
  if (m_parts == nullptr) return;
  for (size_t i = 0; i < m_parts->placeholders.size(); ++i) {
    libvint::CDisplayObject* place = m_parts->placeholders[i];
    if (place == nullptr) continue;
    const bool placed = i < m_assigned.size() && m_assigned[i].kind != 0;
    if (placed) ApplyButtonState(ImageAt(i), m_assigned[i].kind, m_assigned[i].highlighted, m_assigned[i].definition);
    place->SetVisible(placed);
  }
  if (m_parts->root != nullptr) m_parts->root->SetVisible(true);
}

void CTndPokerTableButtonsSideBar::BindDisplayObjects(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  SParts& parts = m_partsByStage[stage];
  if (parts.root == nullptr) {
    parts.root = TndViewFindOnStage(stage, m_name);
    if (parts.root != nullptr) {
      parts.buttonContainer = parts.root;
      if (const CTndVariant* path =
              ForOrientation(TndRecord::MemberPointer(m_configuration, "buttonsContainerPattern"), orientation)) {
        auto* found =
            dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(parts.root, path->ToString()).get());
        if (found != nullptr) parts.buttonContainer = found;
      }
      parts.placeholders.clear();
      parts.images.clear();
      for (int32_t i = 0; i < parts.buttonContainer->GetNumChildren(); ++i) {
        libvint::CDisplayObject* place = parts.buttonContainer->GetChildObjectAt(i);
        parts.placeholders.push_back(place);
        const CTndVariant* imagePath =
            place != nullptr ? TndRecord::MemberPointer(place->GetTag(), "buttonImagePattern") : nullptr;
        libvint::CDisplayObject* image = nullptr;
        if (imagePath != nullptr) {
          image = dynamic_cast<libvint::CDisplayObject*>(
              libvint::TndGetChildByIndexPath(place, imagePath->ToString()).get());
        }
        parts.images.push_back(image);
      }
    }
  }
  m_parts = &parts;
}

void CTndPokerTableButtonsSideBar::ApplySeatsConfiguration(int32_t orientation) {
  if (m_parts == nullptr || m_parts->root == nullptr) return;
  const TTndString<char> key = TTndString<char>::Format("seatsConfiguration%d", m_seatCount);
  const CTndVariant* record = ForOrientation(TndRecord::MemberPointer(m_configuration, key.c_str()), orientation);
  if (record != nullptr && record->GetType() == CTndVariant::TYPE_MAP) TndViewApplyRecord(*m_parts->root, *record);
}

const CTndVariant* CTndPokerTableButtonsSideBar::GetButtonConfig(int32_t kind) {
  const CTndVariant* buttons = TndRecord::MemberPointer(m_configuration, "buttons");
  const CTndVariant* entry =
      buttons != nullptr ? TndRecord::MemberPointer(*buttons, TTndString<char>::Format("%d", kind).c_str()) : nullptr;
  if (kind != 1) return entry;
  if (entry == nullptr || entry->GetType() != CTndVariant::TYPE_VECTOR || m_extraButtonIndex < 0) return nullptr;
  return TndTableElement(entry, static_cast<size_t>(m_extraButtonIndex));
}

libvint::CDisplayObject* CTndPokerTableButtonsSideBar::ImageAt(size_t index) const {
  return m_parts != nullptr && index < m_parts->images.size() ? m_parts->images[index] : nullptr;
}

void CTndPokerTableButtonsSideBar::ApplyButtonState(libvint::CDisplayObject* image, int32_t kind, bool highlighted,
                                                    const CTndVariant* definition) {
  if (kind == 0 || image == nullptr) return;
  if (definition == nullptr) definition = GetButtonConfig(kind);
  if (definition == nullptr) return;
  const CTndVariant* props = ForOrientation(
      TndRecord::MemberPointer(*definition, highlighted ? "textureHighlightProps" : "textureNormalProps"),
      TndViewDeviceOrientation());
  if (props != nullptr && props->GetType() == CTndVariant::TYPE_MAP) TndViewApplyRecord(*image, *props);
}

bool CTndPokerTableButtonsSideBar::GetInitialHighlight(int32_t kind) {
  return kind == 4 && m_hud != nullptr && m_hud->GetUIMode() != 0;
}

bool CTndPokerTableButtonsSideBar::IsButtonAvailable(int32_t kind, const CTndVariant& filter) {
  const bool replay = m_table->IsReplayer();
  switch (kind) {
    case 1: {
      bool available = !replay;
      if (replay) {
        const CTndVariant* onReplayer = TndRecord::MemberPointer(filter, "showOnReplayer");
        available = onReplayer != nullptr && onReplayer->ToBool();
      }
      const CTndVariant* leaderboard = TndRecord::MemberPointer(filter, "leaderboard");
      if (leaderboard != nullptr && leaderboard->ToBool()) available = m_leaderboards;
      return available;
    }
    case 2:
      return !replay && (m_tableType == 1 || m_tableType == 2);
    case 3:
      // The board index is the bingo tier the table plays for; a board is
      // complete when its tier is exhausted.
      return !replay && m_bingo != nullptr && !m_bingo->CanOptIn("", false) && m_bingo->IsOptInAllowed() &&
             m_bingo->IsTableInPromotion(m_table) && !m_bingo->IsTierExhausted(m_bingo->FindTierForTable(m_table));
    case 4:
      return !replay && !m_table->IsRailTable() && m_hud != nullptr && m_hud->IsTableIconShown();
    default:
      return false;
  }
}

void CTndPokerTableButtonsSideBar::AssignButtons() {
  m_assigned.clear();
  m_stateMessages.clear();
  const CTndVariant* buttons = TndRecord::MemberPointer(m_configuration, "buttons");
  if (buttons == nullptr || buttons->Count() == 0 || m_parts == nullptr) return;
  for (size_t i = 0; i < m_parts->placeholders.size(); ++i) {
    libvint::CDisplayObject* place = m_parts->placeholders[i];
    SSideBarButton& button = m_assigned.emplace_back();
    if (place == nullptr) continue;
    const CTndVariant* definition = nullptr;
    if (i < m_priorities.size()) {
      for (int32_t kind : m_priorities[i]) {
        const CTndVariant* candidate = GetButtonConfig(kind);
        if (candidate == nullptr || candidate->GetType() != CTndVariant::TYPE_MAP) continue;
        const CTndVariant* filter = TndRecord::MemberPointer(*candidate, "filter");
        const bool taken = std::any_of(m_assigned.begin(), m_assigned.end() - 1,
                                       [kind](const SSideBarButton& earlier) { return earlier.kind == kind; });
        if (taken || !IsButtonAvailable(kind, filter != nullptr ? *filter : CTndVariant())) continue;
        button.kind = kind;
        definition = candidate;
        break;
      }
    }
    if (button.kind == 0) {
      place->SetVisible(false);
      continue;
    }
    button.definition = definition;
    button.highlighted = GetInitialHighlight(button.kind);
    if (const CTndVariant* touch = TndRecord::MemberPointer(*definition, "touchMsg")) {
      ReadMessage(*touch, button.message, button.messageData, button.broadcast, button.mainWindow);
    } else if (button.kind == 2) {
      button.message = VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED;
    } else if (button.kind == 3) {
      button.message = VRM_TNDPOKERLIB_TABLE_SHOW_BINGO_BOARD;
    } else if (button.kind == 4) {
      button.message = VRM_TNDPOKERLIB_HUD_SET_MODE;
      button.mainWindow = true;
    }
    if (const CTndVariant* selected = TndRecord::MemberPointer(*definition, "touchMsgSelected")) {
      ReadMessage(*selected, button.selectedMessage, button.selectedData, button.selectedBroadcast,
                  button.selectedMainWindow);
    } else if (button.kind == 3) {
      button.selectedMessage = VRM_TNDPOKERLIB_TABLE_HIDE_BINGO_BOARD;
    } else if (button.kind == 4) {
      button.selectedMessage = VRM_TNDPOKERLIB_HUD_SET_MODE;
      button.selectedData = CTndVariant(0);
      button.selectedMainWindow = true;
    } else {
      button.selectedMessage = button.message;
    }
    ApplyButtonState(ImageAt(i), button.kind, button.highlighted, definition);
    const CTndVariant* normal = TndRecord::MemberPointer(*definition, "setNormalStateMessages");
    const CTndVariant* highlight = TndRecord::MemberPointer(*definition, "setHighlightStateMessages");
    for (const CTndVariant* ids : {normal, highlight}) {
      for (const TndVariantPtr& entry : TndTableElements(ids)) {
        if (entry) m_stateMessages.insert(TndTableReadInt32(entry.get()));
      }
    }
    if (button.kind == 4 && (normal == nullptr || highlight == nullptr))
      m_stateMessages.insert(VRM_TNDPOKERLIB_HUD_MODE_CHANGED);
    // The place takes the button's clicks: definitions make nothing touchable.
    place->SetTouchable(true);
    place->SetVisible(true);
  }
}

int32_t CTndPokerTableButtonsSideBar::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_parts == nullptr) return -1;
  if (id == kLeftButtonUp && sender != nullptr) {
    const auto found = std::find(m_parts->placeholders.begin(), m_parts->placeholders.end(), sender);
    if (found != m_parts->placeholders.end()) {
      OnClick(static_cast<size_t>(found - m_parts->placeholders.begin()));
      return 0;
    }
  }
  if (id == VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED && sender != nullptr && data.IsNumber() &&
      data.ToInt32() != m_seatCount) {
    const CTndStageLock lock(m_stage);
    m_seatCount = data.ToInt32();
    ApplySeatsConfiguration(TndViewDeviceOrientation());
  } else if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && sender == nullptr) {
    const CTndVariant* extra = TndRecord::MemberPointer(data, kExtraButtonSetting);
    if (extra != nullptr && TndTableReadInt32(extra) != m_extraButtonIndex) {
      const CTndStageLock lock(m_stage);
      m_extraButtonIndex = TndTableReadInt32(extra);
      AssignButtons();
    }
  } else if ((id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED || id == VRM_TNDPOKERLIB_HUD_ICON_VISIBILITY_CHANGED) &&
             sender == nullptr) {
    const CTndStageLock lock(m_stage);
    AssignButtons();
  }
  if (m_stateMessages.count(static_cast<int32_t>(id)) != 0) SwitchState(static_cast<int32_t>(id));
  return -1;
}

void CTndPokerTableButtonsSideBar::OnClick(size_t index) {
  if (index >= m_assigned.size()) return;
  const SSideBarButton& button = m_assigned[index];
  if (button.message <= 0) return;
  libvint::CDisplayObject* through =
      m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
  if (button.highlighted && button.selectedMessage > 0) {
    Post(through, button.selectedMessage, button.selectedData, button.selectedBroadcast, button.selectedMainWindow);
  } else {
    Post(through, button.message, button.messageData, button.broadcast, button.mainWindow);
  }
}

void CTndPokerTableButtonsSideBar::SwitchState(int32_t id) {
  const CTndStageLock lock(m_stage);
  for (size_t i = 0; i < m_assigned.size(); ++i) {
    SSideBarButton& button = m_assigned[i];
    if (button.kind <= 0 || button.definition == nullptr) continue;
    bool highlighted = false;
    if (Lists(TndRecord::MemberPointer(*button.definition, "setNormalStateMessages"), id)) {
      highlighted = false;
    } else if (Lists(TndRecord::MemberPointer(*button.definition, "setHighlightStateMessages"), id)) {
      highlighted = true;
    } else if (button.kind == 4 && id == static_cast<int32_t>(VRM_TNDPOKERLIB_HUD_MODE_CHANGED)) {
      highlighted = m_hud != nullptr && m_hud->GetUIMode() != 0;
    } else {
      continue;
    }
    button.highlighted = highlighted;
    ApplyButtonState(ImageAt(i), button.kind, highlighted, button.definition);
    return;
  }
}

}  // namespace tndpokerlib
