#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"

#include <utility>

#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/selectors/selector_stage_root.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using Base = CLobbyGamesSelectorDynamicSubPagesContainerPageBase;

// Configuration numbers as everywhere in the lobby: integers, truncated
// floating values, truth values and decimal texts; 0 for anything else.
int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

bool IsConvertible(const CTndVariant& value) { return TndRecord::IsConvertible(value); }

bool IsSender(libvint::IDisplayObject* sender, libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<libvint::IDisplayObject*>(object);
}

}  // namespace

int32_t Base::CPagerDataProvider::GetCount() {
  return m_page != nullptr ? static_cast<int32_t>(m_page->m_pageRecords.size()) : 0;
}

const CTndVariant* Base::CPagerDataProvider::Item(int32_t index) const {
  if (m_page == nullptr || index < 0 || static_cast<size_t>(index) >= m_page->m_pageRecords.size()) return nullptr;
  return &m_emptyItem;
}

bool Base::CPagerDataProvider::GetItemText(int32_t index, TTndString<char>& out) {
  if (Item(index) == nullptr) return false;
  const __SPageRecord__& record = m_page->m_pageRecords[static_cast<size_t>(index)];
  if (!record.menuTitleLangId.empty()) {
    out = m_page->m_services.LocalizedText(record.menuTitleLangId);
    return true;
  }
  out.clear();
  m_page->GetDynamicPageTitle(record, out);
  return true;
}

bool Base::CPagerDataProvider::GetItemImage(int32_t index, TTndString<char>& out) {
  if (Item(index) == nullptr) return false;
  out = m_page->m_pageRecords[static_cast<size_t>(index)].menuIconId;
  // The strip hides the title behind an icon; a record without one keeps its title.
  return !out.empty();
}

bool Base::CPagerDataProvider::GetHighlightColor(int32_t index, uint32_t& out) {
  if (Item(index) == nullptr) return false;
  out = m_page->m_pageRecords[static_cast<size_t>(index)].menuHighlightColor;
  return true;
}

bool Base::CPagerDataProvider::GetItemFullImage(int32_t index, TTndString<char>& out) {
  if (Item(index) == nullptr) return false;
  const TTndString<char>& id = m_page->m_pageRecords[static_cast<size_t>(index)].menuIconFullImageId;
  if (id.empty()) return false;
  out = id;
  return true;
}

int32_t Base::CPageSwitchAdapter::GetPageCount() {
  return m_page != nullptr ? static_cast<int32_t>(m_page->m_pageRecords.size()) : 0;
}

std::shared_ptr<libvint::CDisplayObject> Base::CPageSwitchAdapter::GetPage(int32_t index) {
  return m_page != nullptr ? m_page->PageFor(index) : nullptr;
}

void Base::CPageSwitchAdapter::OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>&) {
  if (m_page != nullptr) m_page->PageHidden(index);
}

Base::CLobbyGamesSelectorDynamicSubPagesContainerPageBase(STalmirSelectorServices services)
    : m_services(std::move(services)) {
  m_userSettings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.store, tndpokerlib::kUserSettingsTableGuid);
  m_tickets = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
      m_services.store, tndpokerlib::kTournamentTicketsTableGuid);
}

Base::~CLobbyGamesSelectorDynamicSubPagesContainerPageBase() {
  // The strip and the switch may hold the provider and the adapter after the
  // page has gone (the display tree outlives it): they forget the page.
  if (m_pagerDataProvider) m_pagerDataProvider->Detach();
  if (m_pageSwitchAdapter) m_pageSwitchAdapter->Detach();
}

bool Base::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) {
  if (!container || !IsMap(config) || m_stage != nullptr) return false;
  m_containerName = container->GetName();
  if (m_containerName.empty()) return false;
  if (IsMap(m_creationData) && m_creationData.HasKey("pageContainerDefPrefix"))
    m_pageContainerDefPrefix = Text(Member(m_creationData, "pageContainerDefPrefix"));
  if (m_pageContainerDefPrefix.empty()) return false;
  const CTndVariant* suffix = MemberPointer(m_creationData, "pagerStripDataProviderSuffix");
  if (suffix == nullptr) return false;
  auto provider = std::make_shared<CPagerDataProvider>(this);
  if (m_services.creator != nullptr) provider->SetCreator(m_services.creator);
  if (!provider->Init(config, Text(*suffix))) return false;
  m_pagerDataProvider = provider;
  if (const CTndVariant* sectionId = MemberPointer(m_creationData, "pagesSetupDataSectionId")) {
    if (const CTndVariant* section = MemberPointer(config, Text(*sectionId).c_str())) {
      const CTndVariant& pages = Member(*section, "supportedPages");
      m_supportedPages = IsArray(pages) ? pages.GetVector() : TndVariantVector();
      m_showMessageId = ReadInt32(Member(*section, "msgIdPageShow"));
      m_hideMessageId = ReadInt32(Member(*section, "msgIdPageHide"));
      OnPagesSetupData(*section);
    }
  }
  if (const CTndVariant* key = MemberPointer(m_creationData, "keyInSettingsToStoreLastVisitedPage"))
    m_lastVisitedPageSettingsKey = Text(*key);
  m_config = config;
  m_container = container;
  m_stage = container->GetStage();
  m_pageSwitchAdapter = std::make_shared<CPageSwitchAdapter>(this);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> Base::GetRootObject() {
  return m_currentSet != nullptr ? m_currentSet->root : nullptr;
}

void Base::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  auto existing = m_pagerObjectsSets.find(stage);
  if (existing != m_pagerObjectsSets.end()) {
    m_currentSet = existing->second.get();
    return;
  }
  m_currentSet = nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = TalmirCreateSelectorStageRoot(
      m_config, m_pageContainerDefPrefix, orientation, stage, m_containerName, m_services.creator);
  if (!root) return;
  if (m_pagerObjectsNamePrefix.empty()) m_pagerObjectsNamePrefix = root->GetName();
  auto set = std::make_unique<__SPagerObjectsSet__>();
  set->root = root;
  set->pagerStrip = dynamic_cast<libvint::CPagerStrip*>(
      stage->FindObjectByNameUnder(m_pagerObjectsNamePrefix + "PagerStrip", root.get()));
  set->pageSwitch = dynamic_cast<libvint::CPageSwitch*>(
      stage->FindObjectByNameUnder(m_pagerObjectsNamePrefix + "PageSwitch", root.get()));
  __SPagerObjectsSet__& stored = *set;
  m_pagerObjectsSets[stage] = std::move(set);
  OnPagerObjectsCreated(stage, stored);
  m_currentSet = &stored;
}

void Base::OnPagerObjectsCreated(libvint::IStage*, __SPagerObjectsSet__&) {}

void Base::OnPagesSetupData(const CTndVariant&) {}

void Base::BuildPageRecords() {
  if (!m_pageRecords.empty()) return;
  for (size_t i = 0; i < m_supportedPages.size(); ++i) {
    if (!m_supportedPages[i]) continue;
    const CTndVariant& entry = *m_supportedPages[i];
    if (const CTndVariant* filter = MemberPointer(entry, "availabilityFilter")) {
      if (m_services.evaluateFilters && !m_services.evaluateFilters(*filter, true)) continue;
    }
    const CTndVariant* type = MemberPointer(entry, "pageType");
    if (type == nullptr || !IsConvertible(*type)) continue;
    const int32_t pageType = ReadInt32(*type);
    if (pageType <= 0 || pageType > GetMaxPageType()) continue;
    __SPageRecord__ record;
    record.index = static_cast<int32_t>(i);
    record.pageType = pageType;
    record.menuTitleLangId = Text(Member(entry, "menuTitleLangId"));
    record.menuDynamicTitleLangId = Text(Member(entry, "menuDynamicTitleLangId"));
    record.menuIconId = Text(Member(entry, "menuIconId"));
    record.menuIconFullImageId = Text(Member(entry, "menuIconFullImageId"));
    if (const CTndVariant* color = MemberPointer(entry, "menuHighlightColor"))
      record.menuHighlightColor = TndRecord::UInt32(*color, 0xFFFFFFFF);
    record.pageCreationData = Member(entry, "pageCreationData");
    record.pageShowData = Member(entry, "pageShowData");
    record.settingsStoreValue = Text(Member(entry, "settingsStoreValue"));
    m_pageRecords.push_back(std::move(record));
  }
}

bool Base::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  libvint::CPagerStrip* strip = nullptr;
  libvint::CPageSwitch* pageSwitch = nullptr;
  if (show) {
    Setup(m_stage, m_services.Orientation());
    CreatePromoBannersCarousel();
    BuildPageRecords();
    int32_t current = m_currentPageIndex;
    m_currentPageIndex = -1;
    if (current < 0) current = GetLastVisitedPageIndex();
    if (current < 0) current = 0;
    strip = m_currentSet != nullptr ? m_currentSet->pagerStrip : nullptr;
    pageSwitch = m_currentSet != nullptr ? m_currentSet->pageSwitch : nullptr;
    if (m_pagerDataProvider && strip != nullptr) {
      if (!m_pagerDataProvider->SetOrientation(m_services.Orientation())) m_pagerDataProvider->NotifyDataSetChanged();
      strip->SetDataProvider(m_pagerDataProvider);
      strip->SetSelection(current);
    }
    if (m_pageSwitchAdapter && pageSwitch != nullptr) pageSwitch->SetAdapter(m_pageSwitchAdapter);
    SelectPage(current);
    PostThroughStage(m_showMessageId);
  }
  if (m_currentSet != nullptr && m_currentSet->root) m_currentSet->root->SetVisible(show);
  ShowCarousel(show);
  m_shown = show;
  if (!show) {
    if (m_currentSet != nullptr) {
      if (m_currentSet->pagerStrip != nullptr) m_currentSet->pagerStrip->SetDataProvider(nullptr);
      if (m_currentSet->pageSwitch != nullptr) m_currentSet->pageSwitch->SetAdapter(nullptr);
    }
    StoreLastVisitedPage(m_currentPageIndex);
    m_currentPageIndex = -1;
    HideAllSubPages();
    PostThroughStage(m_hideMessageId);
  }
  return true;
}

void Base::PostThroughStage(int32_t id) {
  if (id <= 0 || m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stage->PostMessage(static_cast<uint32_t>(id), CTndVariant());
}

std::shared_ptr<libvint::CDisplayObject> Base::PageFor(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_pageRecords.size())) return nullptr;
  __SPageRecord__& record = m_pageRecords[static_cast<size_t>(index)];
  __SSubPagesOfType__* entry = nullptr;
  auto found = m_subPagesByType.find(record.pageType);
  if (found != m_subPagesByType.end()) entry = &found->second;
  int32_t slot = -1;
  if (entry != nullptr) {
    const std::vector<int32_t>& served = entry->pageIndices;
    for (size_t i = 0; i < served.size() && slot < 0; ++i)
      if (served[i] == index) slot = static_cast<int32_t>(i);
    for (size_t i = 0; i < served.size() && slot < 0 && m_currentPageIndex >= 0; ++i)
      if (served[i] != m_currentPageIndex) slot = static_cast<int32_t>(i);
    for (size_t i = 0; i < served.size() && slot < 0; ++i)
      if (served[i] == -1) slot = static_cast<int32_t>(i);
  }
  ILobbyGameSelectorSubPage* subPage = nullptr;
  if (slot >= 0) {
    entry->pageIndices[static_cast<size_t>(slot)] = index;
    subPage = entry->subPages[static_cast<size_t>(slot)].get();
  } else {
    std::unique_ptr<ILobbyGameSelectorSubPage> made = CreateSubPage(record);
    if (!made) return nullptr;
    subPage = made.get();
    __SSubPagesOfType__& of = m_subPagesByType[record.pageType];
    of.subPages.push_back(std::move(made));
    of.pageIndices.push_back(index);
  }
  CTndVariant showData;
  showData.DeepCopyFrom(record.pageShowData);
  if (record.externalParams.GetType() != CTndVariant::TYPE_EMPTY) {
    if (!IsMap(showData)) showData = CTndVariant(TndVariantMap{});
    showData.SetKey("externalParams", record.externalParams);
    record.externalParams = CTndVariant();
  }
  subPage->SetPageShowData(showData);
  subPage->Show(true);
  if (m_carousel && m_carousel->IsCreated()) {
    // While the switch slides, the pages that have carousels show their own.
    ILobbyGameSelectorSubPage* current = GetSubPage(m_currentPageIndex);
    const bool currentHasOne = current != nullptr && current->HasPromoBannersCarousel();
    if (currentHasOne && subPage->HasPromoBannersCarousel()) {
      current->ShowPromoBannersCarousel(false);
      subPage->ShowPromoBannersCarousel(false);
      m_carousel->Show(true);
    } else {
      if (currentHasOne) current->ShowPromoBannersCarousel(true);
      m_carousel->Show(false);
    }
  }
  libvint::IDisplayObject* object = subPage->GetPageObject();
  if (object == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(object->GetSharedPtr());
}

void Base::PageHidden(int32_t index) {
  if (m_orientationChangeInProgress || index < 0 || index >= static_cast<int32_t>(m_pageRecords.size())) return;
  auto found = m_subPagesByType.find(m_pageRecords[static_cast<size_t>(index)].pageType);
  if (found == m_subPagesByType.end()) return;
  for (size_t i = 0; i < found->second.pageIndices.size(); ++i)
    if (found->second.pageIndices[i] == index) found->second.subPages[i]->Show(false);
}

void Base::SelectPage(int32_t index) {
  if (!m_shown && m_currentPageIndex >= 0) return;
  if (index < 0 || index >= static_cast<int32_t>(m_pageRecords.size()) || m_currentSet == nullptr) return;
  // The pager's list also changes on the schedule's worker and is drawn by
  // the render thread, both under the stage's lock.
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_currentSet->pageSwitch != nullptr) m_currentSet->pageSwitch->SetCurrentPage(index);
  if (m_currentSet->pagerStrip != nullptr) m_currentSet->pagerStrip->SetSelection(index);
}

ILobbyGameSelectorSubPage* Base::GetSubPage(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_pageRecords.size())) return nullptr;
  auto found = m_subPagesByType.find(m_pageRecords[static_cast<size_t>(index)].pageType);
  if (found == m_subPagesByType.end()) return nullptr;
  for (size_t i = 0; i < found->second.pageIndices.size(); ++i)
    if (found->second.pageIndices[i] == m_currentPageIndex) return found->second.subPages[i].get();
  return nullptr;
}

int32_t Base::FirstRecordOfType(int32_t pageType) const {
  for (size_t i = 0; i < m_pageRecords.size(); ++i)
    if (m_pageRecords[i].pageType == pageType) return static_cast<int32_t>(i);
  return -1;
}

void Base::ChoosePage(int32_t index) {
  if (index < 0 || index == m_currentPageIndex) return;
  if (m_shown) {
    SelectPage(index);
  } else {
    m_currentPageIndex = index;
  }
}

bool Base::GetDynamicPageTitle(const __SPageRecord__&, TTndString<char>&) { return false; }

void Base::CountTickets(int32_t ticketsPageType) {
  m_ticketsCount = 0;
  const __SPageRecord__* record = FindRecordOfType(ticketsPageType);
  if (m_tickets == nullptr || record == nullptr) return;
  const auto tags = [&](const char* key) {
    const CTndVariant& value = TndRecord::Member(record->pageCreationData, key);
    if (TndRecord::IsArray(value)) return value;
    CTndVariant empty;
    empty.SetVector(TndVariantVector{});
    return empty;
  };
  m_ticketsCount = static_cast<int32_t>(
      m_tickets->CountTicketsByTags(tags("ticketsInclusiveTags"), tags("ticketsExclusiveTags"), true));
}

std::unique_ptr<ILobbyGameSelectorSubPage> Base::CreatePlayTicketsOrHistorySubPage(
    const __SPageRecord__& record, const std::function<std::unique_ptr<ILobbyGameSelectorSubPage>()>& play) {
  std::unique_ptr<ILobbyGameSelectorSubPage> subPage;
  if (record.pageType == 1) subPage = play();
  // The tickets view and the hand-history page come with their own
  // subsystems' factories.
  if (record.pageType == 2)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kTicketsView, Services());
  if (record.pageType == 3)
    subPage = TalmirGetSelectorSubPageFactories().Make(CLobbyGameSelectorSubPageFactories::kHistoryPage, Services());
  if (!subPage) return nullptr;
  subPage->SetPageData(record.pageCreationData);
  if (!subPage->Create(SubPageContainer(), GetConfig())) return nullptr;
  return subPage;
}

bool Base::TicketsPageTitle(const __SPageRecord__& record, int32_t ticketsPageType, TTndString<char>& out) {
  if (record.pageType != ticketsPageType) return false;
  out = m_services.LocalizedText(record.menuDynamicTitleLangId);
  if (m_ticketsCount <= 0) return false;
  out += TTndString<char>::Format(" (%d)", static_cast<int>(m_ticketsCount));
  return true;
}

int32_t Base::GetLastVisitedPageIndex() {
  if (m_userSettings == nullptr || m_lastVisitedPageSettingsKey.empty()) return -1;
  if (m_consultLaunchTarget) {
    m_consultLaunchTarget = false;
    const TTndString<char> target =
        m_services.launchParameter ? m_services.launchParameter("targetLobbySubPage") : TTndString<char>();
    for (const __SPageRecord__& record : m_pageRecords) {
      if (target.empty() || record.settingsStoreValue.empty() || record.settingsStoreValue != target) continue;
      CTndVariant value;
      value.SetString(target);
      m_userSettings->SetValue(m_lastVisitedPageSettingsKey.c_str(), value);
      break;
    }
  }
  CTndVariant* stored = nullptr;
  if (!m_userSettings->GetValuePtr(m_lastVisitedPageSettingsKey.c_str(), &stored) || stored == nullptr) return -1;
  const TTndString<char> value = stored->GetType() == CTndVariant::TYPE_STRING ? stored->GetStringRef() : "";
  for (size_t i = 0; i < m_pageRecords.size(); ++i) {
    const TTndString<char>& own = m_pageRecords[i].settingsStoreValue;
    if (!own.empty() && own == value) return static_cast<int32_t>(i);
  }
  return -1;
}

void Base::StoreLastVisitedPage(int32_t index) {
  if (m_userSettings == nullptr || m_lastVisitedPageSettingsKey.empty()) return;
  if (index < 0 || index >= static_cast<int32_t>(m_pageRecords.size())) return;
  const TTndString<char>& value = m_pageRecords[static_cast<size_t>(index)].settingsStoreValue;
  if (value.empty()) return;
  CTndVariant stored;
  stored.SetString(value);
  m_userSettings->SetValue(m_lastVisitedPageSettingsKey.c_str(), stored);
}

void Base::RebuildPages() {
  if (m_stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_pageRecords.empty()) return;
  ResetPages();
  if (!m_shown) return;
  BuildPageRecords();
  int32_t current = m_currentPageIndex;
  m_currentPageIndex = -1;
  if (current < 0) current = GetLastVisitedPageIndex();
  if (current < 0) current = 0;
  if (m_currentSet != nullptr && m_currentSet->pageSwitch != nullptr) {
    m_currentSet->pageSwitch->SetAdapter(nullptr);
    m_currentSet->pageSwitch->SetAdapter(m_pageSwitchAdapter);
  }
  if (m_pagerDataProvider) m_pagerDataProvider->NotifyDataSetChanged();
  if (m_currentSet != nullptr && m_currentSet->pagerStrip != nullptr) m_currentSet->pagerStrip->SetSelection(current);
  SelectPage(current);
}

void Base::ResetPages() {
  m_pageRecords.clear();
  for (auto& entry : m_subPagesByType)
    for (int32_t& served : entry.second.pageIndices) served = -1;
}

void Base::HideAllSubPages() {
  for (auto& entry : m_subPagesByType)
    for (auto& subPage : entry.second.subPages) subPage->Show(false);
}

size_t Base::CountSubPagesOfType(int32_t pageType) const {
  auto found = m_subPagesByType.find(pageType);
  return found == m_subPagesByType.end() ? 0 : found->second.subPages.size();
}

std::shared_ptr<libvint::IDisplayObject> Base::SubPageContainer() const {
  if (m_currentSet == nullptr) return nullptr;
  if (m_currentSet->pageSwitch != nullptr) return m_currentSet->pageSwitch->GetSharedPtr();
  return m_currentSet->root;
}

Base::__SPageRecord__* Base::FindRecordOfType(int32_t pageType) {
  for (__SPageRecord__& record : m_pageRecords)
    if (record.pageType == pageType) return &record;
  return nullptr;
}

bool Base::IsCurrentStrip(libvint::IDisplayObject* sender) const {
  return m_currentSet != nullptr && IsSender(sender, m_currentSet->pagerStrip);
}

bool Base::IsCurrentSwitch(libvint::IDisplayObject* sender) const {
  return m_currentSet != nullptr && IsSender(sender, m_currentSet->pageSwitch);
}

int32_t Base::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_shown && m_stage != nullptr && m_currentSet != nullptr) {
    if (id == libvint::CListView::kMessageSelectedItemClicked && sender != nullptr && IsCurrentStrip(sender)) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      SelectPage(ReadInt32(Member(data, "selection")));
      return 0;
    }
    if (id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED && sender != nullptr && IsCurrentSwitch(sender)) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      m_currentPageIndex = ReadInt32(data);
      StoreLastVisitedPage(m_currentPageIndex);
      if (m_currentSet->pagerStrip != nullptr) m_currentSet->pagerStrip->SetSelection(m_currentPageIndex);
      FollowSubPageCarousel();
      return 0;
    }
    if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr && m_pagerDataProvider)
      m_pagerDataProvider->NotifyDataSetChanged();
    if (m_carousel && m_carousel->OnMessage(sender, id, data) == 0) return 0;
  }
  for (auto& entry : m_subPagesByType)
    for (auto& subPage : entry.second.subPages)
      if (subPage->OnMessage(sender, id, data) == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    if (m_currentSet != nullptr && m_currentSet->pageSwitch != nullptr) m_currentSet->pageSwitch->SetAdapter(nullptr);
    ResetPages();
  }
  return -1;
}

void Base::CreatePromoBannersCarousel() {
  if (m_carousel || !m_services.makeCarousel || m_currentSet == nullptr || !m_currentSet->root) return;
  const std::shared_ptr<libvint::IDisplayObject> container =
      m_stage->FindObjectByNameUnderShared("lobbyPromoBannersCarouselContainer", m_currentSet->root.get());
  if (!container) return;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> carousel = m_services.makeCarousel();
  if (!carousel) return;
  carousel->SetParentObject(m_currentSet->root.get());
  if (carousel->Create(container, m_config)) m_carousel = std::move(carousel);
}

void Base::FollowSubPageCarousel() {
  if (!m_carousel) return;
  ILobbyGameSelectorSubPage* landed = GetSubPage(m_currentPageIndex);
  if (landed == nullptr) return;
  const bool wanted = landed->HasPromoBannersCarousel();
  if (wanted) landed->ShowPromoBannersCarousel(false);
  m_carousel->Show(wanted);
}

void Base::ShowCarousel(bool show) {
  if (!m_carousel) return;
  m_carousel->SetParentObject(m_currentSet != nullptr ? m_currentSet->root.get() : nullptr);
  m_carousel->Show(show);
}

void Base::SetOrientation(int32_t orientation, int32_t extra) {
  m_orientationChangeInProgress = true;
  if (m_carousel) m_carousel->SetOrientation(orientation, extra);
  for (auto& entry : m_subPagesByType)
    for (auto& subPage : entry.second.subPages) subPage->SetOrientation(orientation, extra);
  if (!m_shown || m_currentSet == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_currentSet->root) m_currentSet->root->SetVisible(false);
  if (m_currentSet->pagerStrip != nullptr) m_currentSet->pagerStrip->SetDataProvider(nullptr);
  if (m_currentSet->pageSwitch != nullptr) m_currentSet->pageSwitch->SetAdapter(nullptr);
}

void Base::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && stage != nullptr) {
    const tndpokerlib::CTndStageLock lock(stage);
    Setup(stage, orientation);
    CreatePromoBannersCarousel();
    if (m_currentSet != nullptr) {
      if (m_pagerDataProvider && m_currentSet->pagerStrip != nullptr) {
        m_pagerDataProvider->SetOrientation(orientation);
        m_currentSet->pagerStrip->SetDataProvider(m_pagerDataProvider);
      }
      if (m_currentSet->pageSwitch != nullptr) m_currentSet->pageSwitch->SetAdapter(m_pageSwitchAdapter);
      const int32_t current = m_currentPageIndex;
      m_currentPageIndex = -1;
      if (current >= 0) SelectPage(current);
      if (m_carousel) {
        m_carousel->SetParentObject(m_currentSet->root.get());
        m_carousel->Resize(orientation, stage);
        m_carousel->Show(true);
      }
      if (m_currentSet->root) m_currentSet->root->SetVisible(true);
    }
  } else if (m_carousel) {
    m_carousel->Resize(orientation, stage);
  }
  for (auto& entry : m_subPagesByType)
    for (auto& subPage : entry.second.subPages) subPage->Resize(orientation, stage);
  m_orientationChangeInProgress = false;
}
