#include "tndpokerlib/table/actions/adv_tables_tab_control.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/promotions/ipoker_promotion_game.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

enum EColor {
  kColorNormal,
  kColorActive,
  kColorTurnToAct,
  kColorHomeIconNormal,
  kColorHomeIconActive,
  kColorReplayer,
  kColorRestore,
  kColorRailNormal,
  kColorRailActive,
  kColorPromotionNormal,
  kColorPromotionActive,
};
constexpr const char* kColorKeys[] = {"tabColorNormal",
                                      "tabColorActive",
                                      "tabColorTurnToAct",
                                      "homeItemIconNormalColor",
                                      "homeItemIconActiveColor",
                                      "textureColorReplayerTable",
                                      "textureColorRestoreTables",
                                      "textureColorNormalMttSpectatorTable",
                                      "textureColorActiveMttSpectatorTable",
                                      "textureColorNormalPromotionGame",
                                      "textureColorActivePromotionGame"};
constexpr uint32_t kColorDefaults[] = {0xCC333333, 0xCC777777, 0xFFF6AF02, 0xFF999999, 0xFFD6D3D3, 0xFF999999,
                                       0xFF999999, 0xFF999999, 0xFFFFFFFF, 0xFF999999, 0xFFFFFFFF};

enum ETexture {
  kTextureHome,
  kTextureHomeTournament,
  kTextureJackpotWaiting,
  kTextureJackpotActive,
  kTextureReplayer,
  kTextureRestore,
  kTextureRail,
  kTexturePromotionPrefix,
  kTexturePromotionDefault,
};
constexpr const char* kTextureKeys[] = {
    "textureHomeButtonGeneric", "textureHomeButtonTableType1",    "textureTridoraWaiting",
    "textureTridoraActive",     "textureReplayerTable",           "textureRestoreTables",
    "textureMttSpectatorTable", "texturePromotionGameIconPrefix", "textureDefaultPromotionGameIcon"};

enum EIconLayout { kIconJackpot, kIconReplayer, kIconRestore, kIconRail, kIconPromotion, kIconHome };
constexpr const char* kIconLayoutKeys[] = {"layoutSizeTridoraIcon",       "layoutSizeReplayerIcon",
                                           "layoutSizeRestoreTablesIcon", "layoutSizeMttSpectatorIcon",
                                           "layoutSizePromotionGameIcon", "layoutSizeHomeIcon"};

void Visible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void Apply(libvint::CDisplayObject* object, const CTndVariant* record) {
  if (object != nullptr && record != nullptr) TndViewApplyRecord(*object, *record);
}

std::vector<const CTndVariant*> RecordList(const CTndVariant* value) {
  std::vector<const CTndVariant*> list;
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return list;
  for (const auto& entry : value->GetVector()) list.push_back(entry.get());
  return list;
}

}  // namespace

CAdvTablesTabControl::CAdvTablesTabControl() {
  std::copy(std::begin(kColorDefaults), std::end(kColorDefaults), m_colors);
  m_settings = TndGetUserSettingsTable();
  m_modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  ITndPokerTextureServices* textures = nullptr;
  if (TndQueryPokerService(kTndPokerTextureServicesGuid, &textures)) m_textures = textures;
}

CAdvTablesTabControl::~CAdvTablesTabControl() { m_layoutListener.reset(); }

void CAdvTablesTabControl::SetTextureServices(ITndPokerTextureServices* textures) {
  m_textures = textures;
  if (m_textures != nullptr) m_deckPath = m_textures->GetCardDeckId();
}

bool CAdvTablesTabControl::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (root == nullptr || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  if (m_textures != nullptr) m_deckPath = m_textures->GetCardDeckId();
  m_cardBackCode = "back";
  m_stage = root->GetStage();
  {
    CTndStageLock lock(m_stage);
    BuildLayout(m_stage);
  }
  RestorePosition();
  m_shown = root->IsVisible();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CAdvTablesTabControl::GetRootObject() {
  return m_layout && m_layout->root ? m_layout->root->shared_from_this() : nullptr;
}

void CAdvTablesTabControl::BuildLayout(libvint::IStage* stage) {
  std::unique_ptr<SLayout>& layout = m_layouts[stage];
  std::unique_ptr<SConfig>& config = m_configs[stage];
  if (!layout) {
    layout = std::make_unique<SLayout>();
    config = std::make_unique<SConfig>();
    const auto find = [&](const TTndString<char>& suffix) { return TndViewFindOnStage(stage, m_name + suffix); };
    layout->root = find("");
    layout->mainLayout = find("MainLayout");
    for (int32_t i = 0;; ++i) {
      libvint::CDisplayObject* tab = find(TTndString<char>::Format("Item%d", i));
      if (tab == nullptr) break;
      STabSlot slot;
      slot.tab = tab;
      const auto shared = tab->shared_from_this();
      slot.background = TndViewChildAt(shared, "0").get();
      slot.highlight = slot.background;
      auto* animation = dynamic_cast<libvint::IAnimation*>(slot.background);
      if (animation != nullptr && slot.background->GetNumChildren() > 0) {
        slot.highlight = TndViewChildAt(shared, "0/0").get();
      }
      slot.icon = dynamic_cast<libvint::CImage*>(TndViewChildAt(shared, "1").get());
      slot.cards = TndViewChildAt(shared, "2").get();
      if (slot.cards != nullptr) {
        const int32_t count = slot.cards->GetNumChildren();
        for (int32_t c = 0; c < count; ++c) {
          auto* image = dynamic_cast<libvint::CImage*>(slot.cards->GetChildAt(c).get());
          if (image == nullptr) continue;
          slot.cardImages.push_back(image);
        }
        // The first image on top.
        for (size_t c = 0; c < slot.cardImages.size(); ++c) {
          slot.cardImages[c]->SetZOrder(static_cast<int32_t>(slot.cardImages.size() - c));
        }
      }
      slot.addTable = TndViewChildAt(shared, "3").get();
      layout->tabs.push_back(slot);
    }
    layout->tip = find("TipView");
    layout->dragIndicator = find("DragIndicator");
    const char* arrows[8] = {"LeftTop",  "LeftBottom",  "TopLeft",    "TopRight",
                             "RightTop", "RightBottom", "BottomLeft", "BottomRight"};
    for (int32_t i = 0; i < 8; ++i) layout->arrows[i] = find(TTndString<char>("DragIndicatorArrow") + arrows[i]);
    Visible(layout->dragIndicator, false);
    if (layout->root != nullptr) ReadConfiguration(layout->root->GetTag(), *config);
  }
  m_layout = layout.get();
  m_config = config.get();
}

void CAdvTablesTabControl::ReadConfiguration(const CTndVariant& record, SConfig& config) {
  m_definition = record;
  const CTndVariant& kept = m_definition;
  for (size_t i = 0; i < std::size(kColorKeys); ++i)
    TndViewReadColor(TndRecord::MemberPointer(kept, kColorKeys[i]), m_colors[i]);
  for (size_t i = 0; i < std::size(kTextureKeys); ++i) {
    const CTndVariant* value = TndRecord::MemberPointer(kept, kTextureKeys[i]);
    // The first stage that names a texture fixes it.
    if (m_textures9[i].empty() && value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) {
      m_textures9[i] = value->GetStringRef();
    }
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(kept, "allowTablesRestore"))
    m_allowTablesRestore = value->ToBool();
  // Pointers into this stage's own copy of the record.
  auto copy = std::make_shared<CTndVariant>(kept);
  const CTndVariant& own = *copy;
  m_configCopies.push_back(copy);
  config.tabSizeNormal = TndRecord::MemberPointer(own, "tabSizeNormal");
  config.tabSizeOmaha = TndRecord::MemberPointer(own, "tabSizeOmaha");
  for (size_t i = 0; i < std::size(kIconLayoutKeys); ++i)
    config.iconLayouts[i] = TndRecord::MemberPointer(own, kIconLayoutKeys[i]);
  config.cardMarginsNormal = RecordList(TndRecord::MemberPointer(own, "cardsLeftMarginsNormal"));
  config.cardMarginsOmaha = RecordList(TndRecord::MemberPointer(own, "cardsLeftMarginsOmaha"));
  if (const CTndVariant* value = TndRecord::MemberPointer(own, "homeTabUseActiveHighlightColor")) {
    config.homeUsesActiveColors = value->ToBool();
  }
  ReadDragConfiguration(own, config);
  BuildSettingsKeys(own);
}

std::vector<CAdvTablesTabControl::SItem> CAdvTablesTabControl::GetItems() {
  const std::lock_guard lock(m_itemsMutex);
  return std::vector<SItem>(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_count));
}

uint32_t CAdvTablesTabControl::GetMaxItemsCount() {
  if (m_layouts.empty()) return 0;
  size_t smallest = 65535;
  for (const auto& [stage, layout] : m_layouts) smallest = std::min(smallest, layout->tabs.size());
  return static_cast<uint32_t>(smallest);
}

bool CAdvTablesTabControl::AllocateItem(size_t& index) {
  const std::lock_guard lock(m_itemsMutex);
  if (m_count > 0 && m_count >= GetMaxItemsCount()) return false;
  if (m_count >= m_items.size()) m_items.emplace_back();
  index = m_count++;
  return true;
}

bool CAdvTablesTabControl::TakeFreeItem(size_t& index) {
  const std::lock_guard lock(m_itemsMutex);
  if (m_count < 2) return AllocateItem(index);
  for (size_t i = 1; i < m_count; ++i) {
    if (!m_items[i].addTable && !m_items[i].restoreTables) continue;
    // The special tabs behind it leave the used part; the manager shows them again.
    for (size_t j = i; j < m_count; ++j) m_items[j] = SItem();
    m_count = i + 1;
    index = i;
    return true;
  }
  return AllocateItem(index);
}

void CAdvTablesTabControl::RemoveItemAt(size_t index) {
  const std::lock_guard lock(m_itemsMutex);
  if (index == 0 || index >= m_count) return;
  // The record waits, reset, behind the count.
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
  m_items.emplace_back();
  --m_count;
  if (m_activeIndex == index) {
    m_activeIndex = 0;
  } else if (m_activeIndex > index) {
    --m_activeIndex;
  }
}

bool CAdvTablesTabControl::IsEmpty(const SItem& item) const {
  return item.table == nullptr && item.gameModule == nullptr && !item.addTable;
}

size_t CAdvTablesTabControl::FindTableItemIndex(const TTndString<char>& instanceId) {
  const std::lock_guard lock(m_itemsMutex);
  if (instanceId.empty()) return 0;
  for (size_t i = 1; i < m_count; ++i) {
    if (m_items[i].table != nullptr && m_items[i].table->GetInstanceId() == instanceId) return i;
  }
  return 0;
}

size_t CAdvTablesTabControl::FindGameModuleItemIndex(int64_t gameModuleId) {
  const std::lock_guard lock(m_itemsMutex);
  if (gameModuleId < 1) return 0;
  for (size_t i = 1; i < m_count; ++i) {
    if (m_items[i].gameModuleId == gameModuleId) return i;
  }
  return 0;
}

void CAdvTablesTabControl::ResetItems() {
  CTndStageLock stageFirst(m_stage);
  const std::lock_guard lock(m_itemsMutex);
  for (size_t i = 1; i < m_items.size(); ++i) m_items[i] = SItem();
  m_count = m_items.empty() ? 0 : 1;
  m_dragging = false;
  m_pressedTab = nullptr;
  m_restoreWanted = false;
  m_activeIndex = 0;
  if (!m_items.empty()) m_items[0].active = false;
  RefreshUnderLock();
}

bool CAdvTablesTabControl::SetCardBackId(const TTndString<char>& backId) {
  if (backId == m_cardBackId) return false;
  m_cardBackId = backId;
  m_cardBackCode = backId.empty() ? TTndString<char>("back") : TTndString<char>("back-") + backId;
  return true;
}

void CAdvTablesTabControl::OnCardsChanged(uint32_t id) {
  CTndStageLock stageFirst(m_stage);
  if (id == VRM_TNDPOKERLIB_CARD_BACK_CHANGED) {
    if (m_textures == nullptr || !SetCardBackId(m_textures->GetCardBackId())) return;
  } else if (m_textures != nullptr) {
    m_deckPath = m_textures->GetCardDeckId();
    SetCardBackId(m_textures->GetCardBackId());
  }
  // The backs shown are codes stored per item: each table's cards are read again.
  const std::lock_guard lock(m_itemsMutex);
  for (size_t i = 1; i < m_count; ++i) {
    if (m_items[i].table != nullptr) UpdatePokerTableItemCards(m_items[i].table->GetInstanceId());
  }
  RefreshUnderLock();
}

void CAdvTablesTabControl::SetActiveItem(size_t index) {
  const std::lock_guard lock(m_itemsMutex);
  if (index >= m_count) return;
  for (size_t i = 0; i < m_count; ++i) m_items[i].active = i == index;
  m_activeIndex = index;
  // The add-table tab follows the active table's offer.
  const bool offers = index > 0 && m_items[index].table != nullptr && m_items[index].offersAnotherTable;
  SetAddTableItemVisible(offers);
  RefreshItems();
}

void CAdvTablesTabControl::SetHomeItemActiveStatus(bool active) {
  CTndStageLock stageFirst(m_stage);
  {
    const std::lock_guard lock(m_itemsMutex);
    if (m_count == 0) return;
    if (!active) {
      m_items[0].active = false;
      CTndStageLock stage(m_stage);
      UpdateItemView(0);
      return;
    }
    m_suppressRefresh = true;
    SetActiveItem(0);
    m_suppressRefresh = false;
  }
  RefreshUnderLock();
}

void CAdvTablesTabControl::SetHomeItemVisible(bool visible) {
  CTndStageLock stageFirst(m_stage);
  {
    const std::lock_guard lock(m_itemsMutex);
    if (m_count == 0) return;
    m_items[0].visible = visible;
    CTndStageLock stage(m_stage);
    UpdateItemView(0);
  }
  SetTipVisible(visible && GetShowTip());
}

bool CAdvTablesTabControl::SetPokerTableItemTridoraState(const TTndString<char>& instanceId, uint32_t state) {
  CTndStageLock stageFirst(m_stage);
  const std::lock_guard lock(m_itemsMutex);
  const size_t index = FindTableItemIndex(instanceId);
  if (index == 0) return false;
  m_items[index].jackpotState = state;
  CTndStageLock stage(m_stage);
  UpdateItemView(index);
  return true;
}

void CAdvTablesTabControl::SetPokerTableItemActiveStatus(const TTndString<char>& instanceId, bool active) {
  SetItemActiveStatus([&] { return FindTableItemIndex(instanceId); }, active);
}

void CAdvTablesTabControl::SetGameModuleItemActiveStatus(int64_t gameModuleId, bool active) {
  SetItemActiveStatus([&] { return FindGameModuleItemIndex(gameModuleId); }, active);
}

void CAdvTablesTabControl::SetItemActiveStatus(const std::function<size_t()>& findIndex, bool active) {
  CTndStageLock stageFirst(m_stage);
  {
    const std::lock_guard lock(m_itemsMutex);
    const size_t index = findIndex();
    if (index == 0) return;
    const bool suppressed = m_suppressRefresh;
    m_suppressRefresh = true;
    if (active) {
      SetActiveItem(index);
    } else {
      m_items[index].active = false;
    }
    SetRestoreTablesItemVisible(m_restoreWanted);
    m_suppressRefresh = suppressed;
    if (suppressed) return;
  }
  RefreshUnderLock();
}

void CAdvTablesTabControl::SetPokerTableItemTurnStatus(const TTndString<char>& instanceId, bool turn, bool alert) {
  CTndStageLock stageFirst(m_stage);
  const std::lock_guard lock(m_itemsMutex);
  const size_t index = FindTableItemIndex(instanceId);
  if (index == 0 || m_items[index].table->IsReplayer()) return;
  m_items[index].turnToAct = turn;
  m_items[index].alert = alert;
  CTndStageLock stage(m_stage);
  UpdateItemView(index);
}

void CAdvTablesTabControl::UpdatePokerTableItemCards(const TTndString<char>& instanceId) {
  CTndStageLock stageFirst(m_stage);
  const std::lock_guard lock(m_itemsMutex);
  const size_t index = FindTableItemIndex(instanceId);
  if (index == 0) return;
  CTndStageLock stage(m_stage);
  SItem& item = m_items[index];
  ITndPokerTable& table = *item.table;
  CTndPokerDataTableState* model = table.GetDataTableState();
  size_t n = 2;
  if (!table.IsRailTable() && model != nullptr) n = static_cast<size_t>(std::max(2, model->GetHoleCardCount()));
  if (n != item.cardCodes.size()) item.fourCards = n == 4 ? 1 : 0;
  item.cardCodes.assign(n, m_cardBackCode);
  item.alpha = 0.5f;
  item.greyscale = true;
  CTndPokerTableDataPlayerState* hero = model ? model->GetHeroPlayerState() : nullptr;
  const int32_t status = hero ? hero->GetStatus() : -1;
  if (status == 1 || status == 2) {
    std::shared_ptr<ITndPokerTablePlayerContainer> seat;
    table.GetSeatView(0, seat);
    auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get());
    for (size_t i = 0; i < n; ++i) {
      const TTndString<char>& code = hero->GetHoleCard(static_cast<uint32_t>(i));
      const bool hidden = code == "unknown" || code == "none" || code.empty() || view == nullptr ||
                          !view->AreHoleCardsDealt() || (i == 1 && view->IsLastHoleCardFaceDown());
      item.cardCodes[i] = hidden ? m_cardBackCode : code;
    }
  }
  if (status == 1 || status == 2 || status == 3) {
    item.alpha = 1.0f;
    item.greyscale = false;
  } else if (status == 4) {
    item.greyscale = false;
  }
  UpdateItemView(index);
}

void CAdvTablesTabControl::SetRestoreTablesItemVisible(bool show) {
  CTndStageLock stageFirst(m_stage);
  if (!m_allowTablesRestore) return;
  m_restoreWanted = show;
  bool changed = false;
  {
    const std::lock_guard lock(m_itemsMutex);
    size_t found = 0;
    for (size_t i = 1; i < m_count && found == 0; ++i) {
      if ((show && IsEmpty(m_items[i])) || m_items[i].restoreTables) found = i;
    }
    if (found != 0 && show) {
      changed = !m_items[found].restoreTables;
      m_items[found].restoreTables = true;
      m_items[found].fourCards = 0;
    } else if (found != 0) {
      m_items[found] = SItem();
      --m_count;
      changed = true;
    } else if (show) {
      size_t index = 0;
      if (AllocateItem(index)) {
        m_items[index].restoreTables = true;
        changed = true;
      }
    }
  }
  if (changed) RefreshUnderLock();
}

void CAdvTablesTabControl::SetAddTableItemVisible(bool show) {
  CTndStageLock stageFirst(m_stage);
  if (!m_allowTablesRestore) return;
  bool changed = false;
  {
    const std::lock_guard lock(m_itemsMutex);
    size_t found = 0;
    for (size_t i = 1; i < m_count && found == 0; ++i) {
      const SItem& item = m_items[i];
      // A restore-tables tab stops the search too: one tab then carries both roles.
      if ((show && IsEmpty(item)) || item.addTable || item.restoreTables) found = i;
    }
    if (found != 0 && show) {
      changed = !m_items[found].addTable;
      m_items[found].addTable = true;
      m_items[found].fourCards = 0;
    } else if (found != 0) {
      if (m_items[found].addTable) {
        RemoveItemAt(found);
        changed = true;
      }
    } else if (show) {
      size_t index = 0;
      if (AllocateItem(index)) {
        m_items[index].addTable = true;
        changed = true;
      }
    }
  }
  if (changed) RefreshUnderLock();
}

bool CAdvTablesTabControl::AddPokerTableItem(ITndPokerTable* table, bool activate, bool offersAnotherTable) {
  CTndStageLock stageFirst(m_stage);
  if (table == nullptr) return false;
  {
    const std::lock_guard lock(m_itemsMutex);
    if (m_count == 0) {
      size_t home = 0;
      AllocateItem(home);
      m_items[0].home = true;
    }
    if (FindTableItemIndex(table->GetInstanceId()) != 0) return false;
    size_t index = 0;
    if (!TakeFreeItem(index)) return false;
    m_items[index].table = table;
    m_items[index].offersAnotherTable = offersAnotherTable;
    m_suppressRefresh = true;
    if (activate) SetPokerTableItemActiveStatus(table->GetInstanceId(), true);
    m_suppressRefresh = false;
  }
  RefreshUnderLock();
  return true;
}

bool CAdvTablesTabControl::RemovePokerTableItem(const TTndString<char>& instanceId) {
  return RemoveItem([&] { return FindTableItemIndex(instanceId); });
}

bool CAdvTablesTabControl::RemoveGameModuleItem(int64_t gameModuleId) {
  return RemoveItem([&] { return FindGameModuleItemIndex(gameModuleId); });
}

bool CAdvTablesTabControl::RemoveItem(const std::function<size_t()>& findIndex) {
  CTndStageLock stageFirst(m_stage);
  {
    const std::lock_guard lock(m_itemsMutex);
    const size_t index = findIndex();
    if (index == 0) return false;
    RemoveItemAt(index);
  }
  RefreshUnderLock();
  return true;
}

bool CAdvTablesTabControl::AddGameModuleItem(int64_t gameModuleId, bool activate) {
  CTndStageLock stageFirst(m_stage);
  if (gameModuleId < 1) return false;
  if (FindGameModuleItemIndex(gameModuleId) != 0) {
    SetGameModuleItemActiveStatus(gameModuleId, activate);
    return false;
  }
  const std::shared_ptr<libvint::IGameModule> module = m_modules ? m_modules->GetGameModule(gameModuleId) : nullptr;
  if (!module) return false;
  {
    const std::lock_guard lock(m_itemsMutex);
    if (m_count == 0) {
      size_t home = 0;
      AllocateItem(home);
      m_items[0].home = true;
    }
    size_t index = 0;
    if (!TakeFreeItem(index)) return false;
    ITndPokerPromotionGame* game = nullptr;
    if (!module->QueryInterface(kTndPokerPromotionGameInterfaceId, reinterpret_cast<void**>(&game)) ||
        game == nullptr) {
      // A module without a game gives back its tab rather than leave it dead.
      RemoveItemAt(index);
      return false;
    }
    m_items[index].gameModule = module.get();
    m_items[index].gameModuleId = gameModuleId;
    m_items[index].promotionGameId = game->GetGameId();
    m_suppressRefresh = true;
    if (activate) SetGameModuleItemActiveStatus(gameModuleId, true);
    m_suppressRefresh = false;
  }
  RefreshUnderLock();
  return true;
}

void CAdvTablesTabControl::RefreshUnderLock() {
  if (m_suppressRefresh || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  RefreshItems();
}

void CAdvTablesTabControl::RefreshItems() {
  if (m_suppressRefresh || m_layout == nullptr) return;
  const std::lock_guard lock(m_itemsMutex);
  for (size_t i = 0; i < m_layout->tabs.size(); ++i) {
    if (i < m_count) {
      UpdateItemView(i);
    } else {
      SetItemAlertAnimation(false, i);
      Visible(m_layout->tabs[i].tab, false);
    }
  }
}

void CAdvTablesTabControl::SetItemAlertAnimation(bool alert, size_t index) {
  if (m_layout == nullptr || index >= m_layout->tabs.size()) return;
  auto* animation = dynamic_cast<libvint::IAnimation*>(m_layout->tabs[index].background);
  if (animation == nullptr) return;
  animation->SetPlaying(alert);
  if (!alert) animation->SetCurrentFrame(0);
}

void CAdvTablesTabControl::ApplyIcon(STabSlot& slot, const TTndString<char>& texture, uint32_t color,
                                     const CTndVariant* layout) {
  if (slot.icon == nullptr) return;
  slot.icon->SetTextureByName(texture);
  slot.icon->SetColor(color);
  Apply(slot.icon, layout);
  slot.icon->SetVisible(true);
}

void CAdvTablesTabControl::UpdateTableTab(const SItem& item, STabSlot& slot) {
  Visible(slot.addTable, false);
  ITndPokerTable& table = *item.table;
  if (table.IsReplayer()) {
    Visible(slot.cards, false);
    ApplyIcon(slot, m_textures9[kTextureReplayer], m_colors[kColorReplayer], m_config->iconLayouts[kIconReplayer]);
    return;
  }
  if (table.IsRailTable()) {
    Visible(slot.cards, false);
    ApplyIcon(slot, m_textures9[kTextureRail], m_colors[item.active ? kColorRailActive : kColorRailNormal],
              m_config->iconLayouts[kIconRail]);
    return;
  }
  if (item.jackpotState != 0) {
    ApplyIcon(slot, m_textures9[item.jackpotState == 1 ? kTextureJackpotWaiting : kTextureJackpotActive], 0xFFFFFFFF,
              m_config->iconLayouts[kIconJackpot]);
    Visible(slot.cards, false);
    return;
  }
  if (!item.active && item.turnToAct && slot.highlight != nullptr) slot.highlight->SetColor(m_colors[kColorTurnToAct]);
  Visible(slot.icon, false);
  const std::vector<const CTndVariant*>& margins =
      item.cardCodes.size() == 4 ? m_config->cardMarginsOmaha : m_config->cardMarginsNormal;
  for (size_t i = 0; i < slot.cardImages.size(); ++i) {
    libvint::CImage* image = slot.cardImages[i];
    if (i >= item.cardCodes.size()) {
      image->SetVisible(false);
      continue;
    }
    if (i < margins.size()) Apply(image, margins[i]);
    image->SetTextureByName(m_deckPath + "/card-" + item.cardCodes[i]);
    image->SetBWState(item.greyscale);
    image->SetAlpha(item.alpha);
    image->SetVisible(true);
    image->RequestLayout();
  }
  if (slot.cards != nullptr) {
    slot.cards->RequestLayout();
    slot.cards->SetVisible(true);
  }
}

void CAdvTablesTabControl::UpdateItemView(size_t index) {
  if (m_layout == nullptr || m_config == nullptr || index >= m_layout->tabs.size() || index >= m_count) return;
  const std::lock_guard lock(m_itemsMutex);
  SItem& item = m_items[index];
  STabSlot& slot = m_layout->tabs[index];
  SetItemAlertAnimation(item.alert, index);
  if (item.fourCards != slot.appliedFourCards) {
    slot.appliedFourCards = item.fourCards;
    const CTndVariant* size = item.fourCards != 0 ? m_config->tabSizeOmaha : m_config->tabSizeNormal;
    Apply(slot.highlight, size);
    Apply(slot.tab, size);
  }
  if (index == 0) {
    const bool lit = item.active && m_config->homeUsesActiveColors;
    if (slot.highlight != nullptr) slot.highlight->SetColor(m_colors[lit ? kColorActive : kColorNormal]);
    if (slot.tab != nullptr) slot.tab->SetTouchable(item.visible);
    Visible(slot.background, item.visible);
    bool tournament = false;
    for (size_t i = 1; i < m_count; ++i) {
      const SItem& other = m_items[i];
      if (!other.active || other.table == nullptr) continue;
      const auto parameters = other.table->GetParameters();
      tournament = parameters && (parameters->mttTournamentId != 0 || parameters->extraTournamentId != 0);
    }
    if (slot.icon != nullptr) {
      slot.icon->SetColor(m_colors[lit ? kColorHomeIconActive : kColorHomeIconNormal]);
      slot.icon->SetTextureByName(m_textures9[tournament ? kTextureHomeTournament : kTextureHome]);
      slot.icon->SetVisible(item.visible);
    }
    Visible(slot.cards, false);
    Visible(slot.addTable, false);
  } else {
    if (slot.highlight != nullptr) slot.highlight->SetColor(m_colors[item.active ? kColorActive : kColorNormal]);
    // The strip takes its tabs' clicks itself, whatever the definition says.
    if (slot.tab != nullptr) slot.tab->SetTouchable(true);
    if (item.table != nullptr) {
      UpdateTableTab(item, slot);
    } else if (!item.promotionGameId.empty()) {
      const TTndString<char> named = m_textures9[kTexturePromotionPrefix] + item.promotionGameId;
      auto* assets = libvint::TndFindAssetsManager();
      const bool known = assets != nullptr && assets->GetTexture(named) != nullptr;
      Visible(slot.cards, false);
      ApplyIcon(slot, known ? named : m_textures9[kTexturePromotionDefault],
                m_colors[item.active ? kColorPromotionActive : kColorPromotionNormal],
                m_config->iconLayouts[kIconPromotion]);
      Visible(slot.addTable, false);
    } else if (item.addTable) {
      Visible(slot.cards, false);
      Visible(slot.icon, false);
      Visible(slot.addTable, true);
    } else if (item.restoreTables) {
      Visible(slot.cards, false);
      ApplyIcon(slot, m_textures9[kTextureRestore], m_colors[kColorRestore], m_config->iconLayouts[kIconRestore]);
      Visible(slot.addTable, false);
    } else {
      Visible(slot.cards, false);
      Visible(slot.icon, false);
      Visible(slot.addTable, false);
    }
  }
  Visible(slot.tab, true);
}

int32_t CAdvTablesTabControl::TabIndexOf(const libvint::IDisplayObject* sender) const {
  if (m_layout == nullptr || sender == nullptr) return -1;
  for (size_t i = 0; i < m_layout->tabs.size(); ++i) {
    if (sender == static_cast<const libvint::IDisplayObject*>(m_layout->tabs[i].tab)) return static_cast<int32_t>(i);
  }
  return -1;
}

void CAdvTablesTabControl::OnClick(int32_t tab) {
  uint32_t id = 0;
  CTndVariant payload;
  bool everyWindow = false;
  {
    const std::lock_guard lock(m_itemsMutex);
    if (tab < 0 || static_cast<size_t>(tab) >= m_count) return;
    if (tab == 0) {
      id = VRM_TNDPOKERLIB_TABLE_TAB_CLICKED;
      for (size_t i = 1; i < m_count; ++i) {
        const SItem& item = m_items[i];
        const auto parameters = item.active && item.table ? item.table->GetParameters() : nullptr;
        if (!parameters || parameters->mttTournamentId == 0 || parameters->sngId != 0) continue;
        id = VRM_TNDPOKERLIB_OPEN_MTT_LOBBY;
        payload = CTndVariant(TndVariantMap{});
        payload.SetKey("tournamentId", parameters->mttTournamentId);
        everyWindow = true;
        break;
      }
    } else {
      const SItem& item = m_items[static_cast<size_t>(tab)];
      if (item.restoreTables) {
        if (m_tablesLoading) return;
        id = VRM_TNDPOKERLIB_TABLE_TAB_RESTORE_TABLES_CLICKED;
      } else if (item.addTable) {
        id = VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED;
      } else {
        id = VRM_TNDPOKERLIB_TABLE_TAB_SELECT;
        payload = CTndVariant(TndVariantMap{});
        if (item.table != nullptr) {
          payload.SetKey("instancePokerTable", item.table->GetInstanceId());
        } else if (item.gameModuleId >= 1) {
          payload.SetKey("gameModuleId", static_cast<uint64_t>(item.gameModuleId));
        }
      }
    }
  }
  // Posted with the item lock released.
  if (everyWindow) {
    libvint::CBoss::GetInstance()->PostMessage(id, payload);
  } else if (m_layout != nullptr && m_layout->root != nullptr) {
    m_layout->root->PostMessage(id, payload);
  }
}

bool CAdvTablesTabControl::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  bool rootExists = false;
  {
    CTndStageLock lock(m_stage);
    if (show) {
      BuildLayout(m_stage);
      RefreshItems();
    }
    rootExists = m_layout != nullptr && m_layout->root != nullptr;
    if (rootExists) m_layout->root->SetVisible(show);
  }
  if (show) RestorePosition();
  SetTipVisible(show && GetShowTip());
  m_shown = show;
  return rootExists;
}

void CAdvTablesTabControl::SetTipVisible(bool visible) {
  if (m_layout == nullptr || m_layout->tip == nullptr) return;
  CTndStageLock lock(m_stage);
  m_layout->tip->SetVisible(visible);
}

void CAdvTablesTabControl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr || m_layout->root == nullptr) return;
  CTndStageLock lock(m_stage);
  StopPress();
  m_dragging = false;
  Visible(m_layout->tip, false);
  Visible(m_layout->dragIndicator, false);
  m_layout->root->SetVisible(false);
  for (size_t i = 0; i < m_layout->tabs.size(); ++i) {
    SetItemAlertAnimation(false, i);
    // Empty names release the card textures.
    for (libvint::CImage* image : m_layout->tabs[i].cardImages) image->SetTextureByName("");
  }
}

void CAdvTablesTabControl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  {
    CTndStageLock lock(m_stage);
    BuildLayout(stage);
    RefreshItems();
  }
  RestorePosition();
  SetTipVisible(GetShowTip());
  CTndStageLock lock(m_stage);
  if (m_layout->root != nullptr) m_layout->root->SetVisible(true);
}

}  // namespace tndpokerlib
