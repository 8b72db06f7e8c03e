#include "app/selectors/lobby_game_selector_generic_play_sub_page.h"

#include <utility>

#include "app/selectors/selector_stage_root.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/wheel_view.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using Page = CLobbyGameSelectorGenericPlaySubPage;

constexpr uint32_t kLeftButtonUp = 514;
constexpr const char* kCarouselContainer = "lobbyPromoBannersCarouselContainer";

int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

int64_t ReadInt64(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt64() : 0; }

bool IsSender(libvint::IDisplayObject* sender, libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<libvint::IDisplayObject*>(object);
}

}  // namespace

Page::CLobbyGameSelectorGenericPlaySubPage(STalmirSelectorServices services) : m_services(std::move(services)) {
  m_userSettings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.store, tndpokerlib::kUserSettingsTableGuid);
}

Page::~CLobbyGameSelectorGenericPlaySubPage() {
  if (m_infoBubble && m_infoBubbleListener) m_infoBubble->RemoveEventListener(m_infoBubbleListener);
}

bool Page::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) {
  if (!container || !IsMap(config) || m_stage != nullptr) return false;
  m_containerName = container->GetName();
  if (m_containerName.empty()) return false;
  const CTndVariant* suffix = MemberPointer(m_pageData, "pagerStripDataProviderSuffix");
  if (!IsMap(m_pageData) || suffix == nullptr) return false;
  m_provider = CreateListDataProvider(config, Text(*suffix));
  if (!m_provider) return false;
  if (const CTndVariant* prefix = MemberPointer(m_pageData, "pageContainerDefPrefix"))
    m_pageContainerDefPrefix = Text(*prefix);
  m_config = config;
  m_stage = container->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> Page::GetRootObject() {
  return m_currentSet != nullptr ? m_currentSet->root : nullptr;
}

libvint::IDisplayObject* Page::GetPageObject() { return m_currentSet != nullptr ? m_currentSet->root.get() : nullptr; }

void Page::CreateStageLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  auto existing = m_displayObjectsSets.find(stage);
  if (existing != m_displayObjectsSets.end()) {
    m_currentSet = existing->second.get();
    return;
  }
  m_currentSet = nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = TalmirCreateSelectorStageRoot(
      m_config, m_pageContainerDefPrefix, orientation, stage, m_containerName, m_services.creator);
  if (!root) return;
  if (m_displayObjectsNamePrefix.empty()) m_displayObjectsNamePrefix = root->GetName();
  std::unique_ptr<__SDisplayObjectsSet__> made = CreateDisplayObjectsSet();
  if (!made) return;
  __SDisplayObjectsSet__& set = *made;
  set.root = root;
  m_displayObjectsSets[stage] = std::move(made);
  auto under = [&](const char* name) { return FindInSet(stage, set, name); };
  set.playButton = under("ButtonPlay");
  libvint::CDisplayObject* games = under("GamesListView");
  set.listView = dynamic_cast<libvint::CListView*>(games);
  set.wheelView = dynamic_cast<libvint::CWheelView*>(games);
  set.infoButton = under("ButtonInfo");
  set.infoBubbleView = under("InfoBubbleView");
  OnStageLayoutCreated(stage, set);
  if (!m_infoBubble && set.infoBubbleView != nullptr) {
    auto bubble = std::make_shared<tndpokerlib::CTndInfoBubbleCtrl>();
    if (!bubble->Create(set.infoBubbleView->GetSharedPtr(), m_config)) {
      m_currentSet = &set;
      return;
    }
    m_infoBubble = bubble;
    m_infoBubbleListener =
        libvint::CEventListener::Create(tndpokerlib::CTndInfoBubbleCtrl::kEventRequestUserDefinedText,
                                        [this](libvint::IEvent* event) { OnInfoBubbleTextRequest(event); });
    m_infoBubble->AddEventListener(m_infoBubbleListener);
  }
  if (m_infoBubble) {
    if (const CTndVariant* targets = MemberPointer(m_showData, "infoBubbleTargets"))
      tndpokerlib::TndSetupInfoBubble(m_infoBubble.get(), root.get(), *targets);
  }
  m_currentSet = &set;
}

void Page::OnStageLayoutCreated(libvint::IStage*, __SDisplayObjectsSet__&) {}

libvint::CListView* Page::GamesList() const {
  if (m_currentSet == nullptr) return nullptr;
  if (m_currentSet->wheelView != nullptr) return m_currentSet->wheelView;
  return m_currentSet->listView;
}

libvint::CDisplayObject* Page::FindUnderRoot(const TTndString<char>& suffix) const {
  if (m_stage == nullptr || m_currentSet == nullptr || !m_currentSet->root) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(
      m_stage->FindObjectByNameUnder(m_displayObjectsNamePrefix + suffix, m_currentSet->root.get()));
}

libvint::CDisplayObject* Page::FindInSet(libvint::IStage* stage, const __SDisplayObjectsSet__& set,
                                         const TTndString<char>& suffix) const {
  return dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByNameUnder(m_displayObjectsNamePrefix + suffix, set.root.get()));
}

std::vector<libvint::CDisplayObject*> Page::FindThemedObjects(libvint::IStage* stage,
                                                              const __SDisplayObjectsSet__& set) const {
  std::vector<libvint::CDisplayObject*> themed;
  if (stage == nullptr || !set.root) return themed;
  for (int32_t i = 0;; ++i) {
    libvint::CDisplayObject* object =
        FindInSet(stage, set, TTndString<char>::Format("ThemedObj%d", static_cast<int>(i)));
    if (object == nullptr) return themed;
    themed.push_back(object);
  }
}

int32_t Page::GetSelectedPosition() const {
  const libvint::CListView* list = GamesList();
  return list != nullptr ? list->GetSelectedPosition() : -1;
}

void Page::SelectPosition(int32_t position) {
  if (libvint::CListView* list = GamesList()) list->SetSelection(position);
}

CTndVariant Page::GetSelectedRow() {
  if (m_currentSet == nullptr || !m_provider) return CTndVariant();
  libvint::CListView* list = m_currentSet->listView != nullptr
                                 ? m_currentSet->listView
                                 : static_cast<libvint::CListView*>(m_currentSet->wheelView);
  if (list == nullptr) return CTndVariant();
  return m_provider->GetItem(list->GetSelectedPosition());
}

int32_t Page::GetExternalGameIndex() {
  if (!m_provider) return -1;
  const CTndVariant* id = MemberPointer(Member(m_showData, "externalParams"), "gameId");
  if (id == nullptr) return -1;
  return m_provider->FindIndexById(ReadInt32(*id));
}

int32_t Page::GetStoredGameIndex() {
  if (m_userSettings == nullptr || m_settingsKey.empty() || !m_provider) return -1;
  CTndVariant stored;
  if (!m_userSettings->GetValue(m_settingsKey.c_str(), stored)) return -1;
  return m_provider->FindIndexById(ReadInt32(stored));
}

void Page::StoreSelectedGame(int32_t index) {
  if (m_userSettings == nullptr || m_settingsKey.empty() || !m_provider) return;
  const int32_t id = m_provider->GetItemId(index);
  if (id <= 0) return;
  CTndVariant value;
  value.SetInt32(id);
  m_userSettings->SetValue(m_settingsKey.c_str(), value);
}

void Page::UpdatePlayButton() {
  if (m_currentSet == nullptr || m_currentSet->playButton == nullptr) return;
  bool enabled = true;
  if (tndpokerlib::ITndPokerTablesManager* tables = m_services.tablesManager) {
    const int64_t open = tables->GetOpenedTablesCount(false, false);
    enabled = open < static_cast<int64_t>(tables->GetMaxTablesCount()) && tables->CheckSpecificTablesLimit(1);
  }
  if (enabled && m_services.jurisdiction != nullptr)
    enabled = m_services.jurisdiction->GetBuyInRealityCheckState(0) != -1;
  if (enabled) enabled = IsPlayAllowed();
  m_currentSet->playButton->SetEnabled(enabled);
}

void Page::PlaySelectedGame() {
  if (m_playMessageId <= 0 || !m_provider || m_stage == nullptr) return;
  const int32_t position = GetSelectedPosition();
  if (position < 0) return;
  const CTndVariant item = m_provider->GetItem(position);
  const CTndVariant* id = MemberPointer(item, "id");
  if (!IsMap(item) || id == nullptr) return;
  CTndVariant payload;
  if (IsMap(m_playMessageParams) && m_playMessageParams.Count() > 0) {
    payload.DeepCopyFrom(m_playMessageParams);
    payload.SetKey("id", *id);
  } else {
    payload = *id;
  }
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(static_cast<uint32_t>(m_playMessageId), payload);
}

void Page::OnShowing() {}
void Page::OnHidden() {}
void Page::OnInfoBubbleTextRequest(libvint::IEvent*) {}

void Page::OnGamesListClicked(const CTndVariant& data) {
  m_selectionPending = false;
  const int32_t position = ReadInt32(Member(data, "selection"));
  StoreSelectedGame(position);
  const CTndVariant* stamp = MemberPointer(data, "timestamp");
  int64_t time = 0;
  if (stamp != nullptr) {
    time = ReadInt64(*stamp) * 10000;
  } else if (m_services.clock100ns) {
    time = m_services.clock100ns();
  }
  if (position != m_lastClickedPosition) {
    m_lastClickedPosition = position;
  } else if (time - m_lastClickTime < kDoubleClickTime && m_playMessageId > 0) {
    PlaySelectedGame();
  }
  m_lastClickTime = time;
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_stage == nullptr || m_currentSet == nullptr) return -1;
  if (m_infoBubble && m_infoBubble->OnMessage(sender, id, data) >= 0) return 0;
  if (sender == nullptr) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      UpdatePlayButton();
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_OPENED ||
               id == tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED) {
      UpdatePlayButton();
    }
    for (int32_t listened : m_listenedMessageIds) {
      if (listened <= 0 || static_cast<uint32_t>(listened) != id) continue;
      {
        const tndpokerlib::CTndStageLock lock(m_stage);
        if (m_provider) m_provider->NotifyDataSetChanged();
        UpdateSelectedGameInfo();
      }
      if (m_selectionPending) {
        const int32_t stored = GetStoredGameIndex();
        if (stored >= 0) {
          const tndpokerlib::CTndStageLock lock(m_stage);
          SelectPosition(stored);
          m_selectionPending = false;
        }
      }
      break;
    }
    return CarouselMessage(sender, id, data);
  }
  const bool fromWheel = IsSender(sender, m_currentSet->wheelView);
  const bool fromList = IsSender(sender, m_currentSet->listView);
  if (id == libvint::CListView::kMessageItemSelected && (fromWheel || fromList)) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    UpdateSelectedGameInfo();
    return 0;
  }
  if (id == libvint::CListView::kMessageSelectedItemClicked && fromList) {
    OnGamesListClicked(data);
    return 0;
  }
  if (id == kLeftButtonUp && m_playMessageId > 0 && IsSender(sender, m_currentSet->playButton)) {
    PlaySelectedGame();
    return 0;
  }
  return CarouselMessage(sender, id, data);
}

int32_t Page::CarouselMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return m_carousel && m_carousel->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

void Page::CreatePromoBannersCarousel() {
  if (m_carousel || !m_services.makeCarousel || m_currentSet == nullptr || !m_currentSet->root) return;
  const std::shared_ptr<libvint::IDisplayObject> container =
      m_stage->FindObjectByNameUnderShared(kCarouselContainer, m_currentSet->root.get());
  if (!container) return;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> carousel = m_services.makeCarousel();
  if (!carousel) return;
  carousel->SetParentObject(m_currentSet->root.get());
  if (carousel->Create(container, m_config)) m_carousel = std::move(carousel);
}

bool Page::HasPromoBannersCarousel() { return m_carousel && m_carousel->IsCreated(); }

void Page::ShowPromoBannersCarousel(bool show) {
  if (!m_carousel) return;
  if (m_currentSet != nullptr) m_carousel->SetParentObject(m_currentSet->root.get());
  m_carousel->Show(show);
}

void Page::AttachProvider(int32_t orientation, int32_t position, bool restoreColor) {
  libvint::CListView* list = GamesList();
  if (list == nullptr || !m_provider) return;
  if (restoreColor && m_currentSet->wheelView != nullptr) {
    if (auto selector = m_currentSet->wheelView->GetSelectorView()) selector->SetColor(m_savedSelectorColor);
  }
  if (!m_provider->SetOrientation(orientation) && !restoreColor) m_provider->NotifyDataSetChanged();
  list->SetDataProvider(m_provider);
  if (!restoreColor || position >= 0) list->SetSelection(position);
}

bool Page::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    m_settingsKey = Text(Member(m_showData, "settingsStoreKey"));
    const int32_t orientation = m_services.Orientation();
    CreateStageLayout(m_stage, orientation);
    CreatePromoBannersCarousel();
    if (m_infoBubble && m_currentSet != nullptr) {
      m_infoBubble->SetSearchRoot(m_currentSet->root.get());
      m_infoBubble->SetActive(true, true);
    }
    OnShowing();
    ApplyLayoutObjectsProperties(orientation);
    if (GamesList() != nullptr && m_provider) {
      // Rows first, so that the restored id finds its position.
      if (!m_provider->SetOrientation(orientation)) m_provider->NotifyDataSetChanged();
      GamesList()->SetDataProvider(m_provider);
      int32_t position = GetExternalGameIndex();
      if (position < 0) position = GetStoredGameIndex();
      m_selectionPending = position < 0;
      GamesList()->SetSelection(position);
    }
    m_listenedMessageIds.clear();
    for (const TndVariantPtr& element : Elements(Member(m_showData, "listenNotificationMessages")))
      if (element) m_listenedMessageIds.push_back(ReadInt32(*element));
    m_playMessageId = ReadInt32(Member(m_showData, "playButtonMessage"));
    m_playMessageParams = Member(m_showData, "playButtonMessageParam");
    UpdateSelectedGameInfo();
  }
  if (m_currentSet != nullptr && m_currentSet->root) m_currentSet->root->SetVisible(show);
  ShowPromoBannersCarousel(show);
  m_shown = show;
  if (!show) {
    OnHidden();
    if (m_currentSet != nullptr) {
      if (m_currentSet->wheelView != nullptr) m_currentSet->wheelView->SetDataProvider(nullptr);
      if (m_currentSet->listView != nullptr) m_currentSet->listView->SetDataProvider(nullptr);
    }
    if (m_infoBubble) {
      m_infoBubble->Show(false);
      m_infoBubble->SetActive(false, true);
    }
  }
  return true;
}

void Page::ApplyLayoutObjectsProperties(int32_t orientation) {
  const CTndVariant& properties = Member(m_showData, "layoutObjectsProperties");
  for (const TndVariantPtr& entry : Elements(Member(properties, orientation == 2 ? "landscape" : "portrait"))) {
    if (!entry || !IsMap(*entry)) continue;
    const CTndVariant* id = MemberPointer(*entry, "id");
    if (id == nullptr || m_stage == nullptr || m_currentSet == nullptr) continue;
    if (auto* object =
            dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(Text(*id), m_currentSet->root.get())))
      object->LoadDefinition(*entry);
  }
}

TTndString<char> Page::GetPageTitle() {
  if (m_currentSet != nullptr && m_currentSet->root) {
    const CTndVariant& tag = m_currentSet->root->GetTag();
    if (const CTndVariant* langId = MemberPointer(tag, "pageTitleLangId")) {
      m_pageTitle = m_services.LocalizedText(Text(*langId));
    } else if (const CTndVariant* title = MemberPointer(tag, "pageTitle")) {
      m_pageTitle = Text(*title);
    }
  }
  return m_pageTitle;
}

TTndString<char> Page::GetPageThumbnail() {
  if (m_pageThumbnail.empty() && m_currentSet != nullptr && m_currentSet->root)
    m_pageThumbnail = Text(Member(m_currentSet->root->GetTag(), "pageThumbnail"));
  return m_pageThumbnail;
}

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_infoBubble) m_infoBubble->SetOrientation(orientation, extra);
  if (m_carousel) m_carousel->SetOrientation(orientation, extra);
  if (!m_shown || m_currentSet == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_savedListPosition = -1;
  if (m_currentSet->wheelView != nullptr) {
    if (auto selector = m_currentSet->wheelView->GetSelectorView()) m_savedSelectorColor = selector->GetColor();
  }
  if (libvint::CListView* list = GamesList()) {
    m_savedListPosition = list->GetSelectedPosition();
    list->SetDataProvider(nullptr);
  }
  if (m_currentSet->root) m_currentSet->root->SetVisible(false);
}

void Page::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_infoBubble) m_infoBubble->Resize(orientation, stage);
  if (!m_shown || stage == nullptr) {
    if (m_carousel) m_carousel->Resize(orientation, stage);
    return;
  }
  const tndpokerlib::CTndStageLock lock(stage);
  CreateStageLayout(stage, orientation);
  CreatePromoBannersCarousel();
  ApplyLayoutObjectsProperties(orientation);
  if (m_carousel) {
    m_carousel->SetParentObject(m_currentSet != nullptr ? m_currentSet->root.get() : nullptr);
    m_carousel->Resize(orientation, stage);
  }
  if (m_currentSet == nullptr) return;
  AttachProvider(orientation, m_savedListPosition, true);
  UpdateSelectedGameInfo();
  if (m_infoBubble) m_infoBubble->SetSearchRoot(m_currentSet->root.get());
  if (m_currentSet->root) m_currentSet->root->SetVisible(m_shown);
}
