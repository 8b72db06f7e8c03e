#include "app/tickets/talmir_lobby_sdi_tickets_view.h"

#include <cstdlib>
#include <utility>

#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"
#include "app/common/app_message_ids.h"
#include "app/tickets/itickets_category_view.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_list_data_provider.h"
#include "app/tickets/tickets_category_page_factories.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using Text = TTndString<char>;
constexpr int32_t kLandscape = 2;
constexpr const char* kPopupObjectName = "ticketsViewFilterSelectorPopup";

template <class TTable>
TTable* TableOf(const STalmirSelectorServices& services, const char* guid) {
  return services.store != nullptr ? tndpokerlib::FindTable<TTable>(services.store, guid) : nullptr;
}

CTalmirLobbySDITicketsViewFilterModel::SSources SourcesOf(const STalmirSelectorServices& services) {
  CTalmirLobbySDITicketsViewFilterModel::SSources sources;
  sources.tournamentTickets =
      TableOf<tndpokerlib::ITndPokerDBTournamentTicketsTable>(services, tndpokerlib::kTournamentTicketsTableGuid);
  sources.cashTickets =
      TableOf<tndpokerlib::ITndPokerDBCashGamesTicketsTable>(services, tndpokerlib::kCashGamesTicketsTableGuid);
  sources.cashGames = TableOf<tndpokerlib::ITndPokerDBCashGamesTable>(services, tndpokerlib::kCashGamesTableGuid);
  sources.formatter = services.currencyFormatter;
  if (services.evaluateFilters)
    sources.isAvailable = [evaluate = services.evaluateFilters](const CTndVariant& filter) {
      return evaluate(filter, true);
    };
  sources.now = [services] { return services.ServerNow(); };
  return sources;
}

bool IsTicketsTableChange(uint32_t id) {
  return id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED ||
         id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED ||
         id == tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED;
}

// A number the variant converts, or nothing: keys of the wrong kind count as absent.
bool Int32Of(const CTndVariant* value, int32_t& out) {
  if (value == nullptr || !TndRecord::IsConvertible(*value)) return false;
  out = value->ToInt32();
  return true;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

// The display objects of one stage's layout; the root belongs to the display tree.
struct CTalmirLobbySDITicketsView::SLayout {
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CDisplayObject* header = nullptr;
  libvint::CDisplayObject* closeButton = nullptr;
  libvint::CListView* filterList = nullptr;
  libvint::CDisplayObject* pagesContainer = nullptr;
  libvint::CDisplayObject* categoryButton = nullptr;
  libvint::CTextField* categoryText = nullptr;
  libvint::CDisplayObject* gameSubTypeButton = nullptr;
  libvint::CTextField* gameSubTypeText = nullptr;
  libvint::CDisplayObject* buyInButton = nullptr;
  libvint::CTextField* buyInText = nullptr;
};

CTalmirLobbySDITicketsView::CTalmirLobbySDITicketsView()
    : CTalmirLobbySDITicketsView(TalmirDefaultSelectorServices(), false) {}

CTalmirLobbySDITicketsView::CTalmirLobbySDITicketsView(const STalmirSelectorServices& services, bool asSubPage)
    : m_services(services), m_asSubPage(asSubPage), m_model(SourcesOf(services)) {}

CTalmirLobbySDITicketsView::~CTalmirLobbySDITicketsView() {
  // The list views outlive the view in the display tree: they must not keep
  // asking a provider whose rows are gone.
  if (m_provider) m_provider->Detach();
  if (!StageAlive()) return;
  const libvint::CTreeLock lock(*StageObject());
  for (const auto& [stage, layout] : m_layouts)
    if (layout->filterList != nullptr) layout->filterList->SetDataProvider(nullptr);
  m_popup.reset();
  m_pages.clear();
}

libvint::CDisplayObject* CTalmirLobbySDITicketsView::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

bool CTalmirLobbySDITicketsView::StageAlive() const { return m_stage != nullptr && !m_stageAlive.expired(); }

void CTalmirLobbySDITicketsView::Post(uint32_t id) {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, CTndVariant());
}

libvint::IDisplayObject* CTalmirLobbySDITicketsView::GetPageObject() {
  return m_layout != nullptr ? m_layout->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbySDITicketsView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

ITicketsCategoryView* CTalmirLobbySDITicketsView::GetPage(int32_t type) const {
  const auto found = m_pages.find(type);
  return found != m_pages.end() ? found->second.get() : nullptr;
}

bool CTalmirLobbySDITicketsView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                        const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr) return false;
  m_viewName = parent->GetName();
  if (m_viewName.empty()) return false;
  if (m_model.GetSources().cashTickets == nullptr || m_model.GetSources().tournamentTickets == nullptr) return false;
  const CTndVariant* sectionId = TndRecord::MemberPointer(m_creationData, "pagesSetupDataSectionId");
  if (!TndRecord::IsMap(m_creationData) || sectionId == nullptr) return false;
  ReadPagesSetup(definitions, TndRecord::TextOf(sectionId));
  m_pageContainerDefPrefix = TndRecord::TextMember(m_creationData, "pageContainerDefPrefix");
  if (m_pageContainerDefPrefix.empty()) return false;
  m_noHeaderViewMode = TndRecord::BoolMember(m_creationData, "noHeaderViewMode", m_noHeaderViewMode);
  m_handlePreselect = !TndRecord::BoolMember(m_creationData, "noHanldeMessagesToPreSelectCategory", !m_handlePreselect);
  if (m_asSubPage) m_handlePreselect = false;
  m_definitions = definitions;
  m_stage = parent->GetStage();
  m_stageAlive = tndpokerlib::TndStageLifetimeOf(m_stage);
  return m_stage != nullptr;
}

void CTalmirLobbySDITicketsView::ReadPagesSetup(const CTndVariant& definitions, const Text& sectionId) {
  const CTndVariant* section = TndRecord::MemberPointer(definitions, sectionId.c_str());
  if (section == nullptr || !TndRecord::IsMap(*section)) return;
  if (const CTndVariant* categories = TndRecord::MemberPointer(*section, "supportedCategories"))
    m_supportedCategories = *categories;
  const Text providerPrefix = TndRecord::TextMember(*section, "prefixFilterListDataProvider");
  if (TndRecord::MemberPointer(*section, "prefixFilterListDataProvider") != nullptr) {
    m_provider = std::make_shared<CTalmirLobbySDITicketsViewFilterListDataProvider>(
        &m_model, m_services.localizer, m_services.creator, m_services.deviceOrientation);
    if (!m_provider->LoadDefinition(definitions, providerPrefix)) m_provider.reset();
  }
  int32_t type = 0;
  if (Int32Of(TndRecord::MemberPointer(*section, "defaultCategoryType"), type)) m_model.SetDefaultCategoryType(type);
  m_langIdBuyIn = TndRecord::TextMember(*section, "langIdBuyIn");
  m_langIdAll = TndRecord::TextMember(*section, "langIdAll");
  const CTndVariant& messages = TndRecord::RecordMember(*section, "messagesToPreSelectCategory");
  if (!TndRecord::IsMap(messages)) return;
  for (const auto& [key, value] : messages.GetMap()) {
    int32_t category = 0;
    if (value) Int32Of(value.get(), category);
    m_preselectMessages[std::atoi(key.c_str())] = category;
  }
}

void CTalmirLobbySDITicketsView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return;
  }
  m_layout = nullptr;
  const Text name = m_pageContainerDefPrefix + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant* definition = TndRecord::MemberPointer(m_definitions, name.c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return;
  auto parent = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_viewName));
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (!parent || creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_layoutName.empty()) m_layoutName = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root, true);
  auto layout = std::make_unique<SLayout>();
  layout->root = root;
  const auto child = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_layoutName + suffix, root.get()));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(child(suffix)); };
  layout->header = child("ContainerViewHeader");
  layout->closeButton = child("ButtonClose");
  layout->filterList = dynamic_cast<libvint::CListView*>(child("FilterList"));
  layout->pagesContainer = child("ContainerViews");
  layout->categoryButton = child("ButtonFilterCategorySelector");
  layout->categoryText = text("TextFilterCategorySelector");
  layout->gameSubTypeButton = child("ButtonFilterGameSubTypeSelector");
  layout->gameSubTypeText = text("TextFilterGameSubTypeSelector");
  layout->buyInButton = child("ButtonFilterBuyInSelector");
  layout->buyInText = text("TextFilterBuyInSelector");
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

void CTalmirLobbySDITicketsView::BuildCategories() {
  if (!m_categories.empty() || !TndRecord::IsArray(m_supportedCategories)) return;
  for (const TndVariantPtr& entry : TndRecord::Elements(m_supportedCategories)) {
    if (!entry || !TndRecord::IsMap(*entry)) continue;
    const CTndVariant* availability = TndRecord::MemberPointer(*entry, "availabilityFilter");
    if (availability != nullptr && m_services.evaluateFilters && !m_services.evaluateFilters(*availability, true))
      continue;
    int32_t type = 0;
    if (TndRecord::ReadNumberMember(*entry, "categoryType", type) != TndRecord::ENumberRead::FOUND ||
        !STicketsCategory::IsSupportedType(type))
      continue;
    STicketsCategory category;
    category.type = type;
    category.titleLangId = TndRecord::TextMember(*entry, "titleLangId");
    category.creationData.DeepCopyFrom(TndRecord::Member(*entry, "viewCreationData"));
    category.showData.DeepCopyFrom(TndRecord::Member(*entry, "viewShowData"));
    m_categories.push_back(std::move(category));
  }
}

void CTalmirLobbySDITicketsView::HideAllPages() {
  for (const auto& [type, page] : m_pages) page->Show(false);
}

const STicketsCategory* CTalmirLobbySDITicketsView::FindCategory(int32_t type) const {
  for (const STicketsCategory& category : m_categories)
    if (category.type == type) return &category;
  return nullptr;
}

libvint::CDisplayObject* CTalmirLobbySDITicketsView::PagesContainer() const {
  if (m_layout == nullptr) return nullptr;
  return m_layout->pagesContainer != nullptr ? m_layout->pagesContainer : m_layout->root.get();
}

std::unique_ptr<ITicketsCategoryView> CTalmirLobbySDITicketsView::CreateCategoryPage(const STicketsCategory& category) {
  std::unique_ptr<ITicketsCategoryView> page = TalmirGetTicketsCategoryPageFactories().Make(category.type, m_services);
  libvint::CDisplayObject* container = PagesContainer();
  if (!page || container == nullptr) return nullptr;
  page->SetPageData(category.creationData);
  page->SetPagesContainer(container);
  if (!page->Create(container->GetSharedPtr(), m_definitions)) return nullptr;
  return page;
}

bool CTalmirLobbySDITicketsView::SelectCategory(int32_t type) {
  const STicketsCategory* category = FindCategory(type);
  ITicketsCategoryView* page = GetPage(type);
  if (page == nullptr && category != nullptr) {
    if (std::unique_ptr<ITicketsCategoryView> made = CreateCategoryPage(*category)) {
      page = made.get();
      m_pages[type] = std::move(made);
    }
  }
  if (page == nullptr || category == nullptr) {
    if (m_currentPage != nullptr) m_currentPage->Show(false);
    m_currentPage = nullptr;
    m_currentCategory = -1;
    return false;
  }
  if (m_currentPage != nullptr && m_currentPage != page) m_currentPage->Show(false);
  m_currentPage = page;
  m_currentCategory = type;
  page->SetPageShowData(category->showData);
  const STicketsFilterEntry* selected =
      m_model.GetSelectedId() > 0 ? m_model.FindEntry(m_model.GetSelectedId()) : nullptr;
  if (selected == nullptr) {
    page->SetTournamentTicketsFilter(nullptr);
    page->SetCashGamesTicketsFilter(nullptr);
  } else if (selected->tagBased) {
    page->SetTournamentTicketsFilter(selected->tournamentTickets);
  } else {
    page->SetCashGamesTicketsFilter(selected->cashTickets);
  }
  page->Show(true);
  if (m_provider) m_provider->NotifyDataSetChanged();
  return true;
}

void CTalmirLobbySDITicketsView::RebuildFilterModel() {
  // An open selector lists entries of the old tree, whose ids now name
  // others. The category selector, open at every show, lists the new
  // sections instead: tickets that come after the show must not close it.
  const bool categorySelectorOpen = m_awaitingPick && m_categorySelectorOpen;
  if (m_awaitingPick) HidePopup();
  RebuildAndSelect();
  if (categorySelectorOpen) OpenCategorySelector();
}

void CTalmirLobbySDITicketsView::RebuildAndSelect() {
  m_model.Rebuild(m_categories);
  const STicketsFilterEntry* selected = m_model.FindEntry(m_model.GetSelectedId());
  if (selected != nullptr) {
    SelectCategory(selected->categoryType);
    return;
  }
  // No section of the current category: the page gets no list rather than the old one.
  if (m_currentPage == nullptr) return;
  m_currentPage->SetTournamentTicketsFilter(nullptr);
  m_currentPage->SetCashGamesTicketsFilter(nullptr);
}

void CTalmirLobbySDITicketsView::ApplyHeader() {
  if (m_layout != nullptr) SetVisible(m_layout->header, !m_noHeaderViewMode);
}

bool CTalmirLobbySDITicketsView::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  {
    const libvint::CTreeLock lock(*stage);
    if (show) {
      ShowOnStage();
    } else {
      HideOnStage();
    }
    m_shown = show;
    // Without a layout the view keeps its state and touches nothing.
    if (m_layout == nullptr) return true;
    m_layout->root->SetVisible(show);
  }
  Post(show ? GM_TNDPOKER_SDI_TICKETS_VIEW_SHOWN : GM_TNDPOKER_SDI_TICKETS_VIEW_HIDDEN);
  return true;
}

void CTalmirLobbySDITicketsView::ShowOnStage() {
  Setup(m_stage, m_services.Orientation());
  if (m_layout == nullptr) return;
  BuildCategories();
  ApplyHeader();
  for (const auto& [type, page] : m_pages) page->SetPagesContainer(PagesContainer());
  int32_t shownType = 0;
  if (Int32Of(TndRecord::MemberPointer(m_showData, "showCategoryType"), shownType))
    m_model.SetCurrentCategoryType(shownType);
  if (m_pendingCategoryType != -1) {
    m_model.SetCurrentCategoryType(m_pendingCategoryType);
  } else if (m_model.GetCurrentCategoryType() == -1) {
    m_model.SetCurrentCategoryType(m_model.GetDefaultCategoryType());
  }
  RebuildFilterModel();
  if (m_layout->filterList != nullptr) {
    if (m_provider) m_provider->SetOrientation(m_services.Orientation());
    m_layout->filterList->SetDataProvider(m_provider);
  }
  RefreshFilterBar();
}

void CTalmirLobbySDITicketsView::HideOnStage() {
  HidePopup();
  HideAllPages();
  if (m_currentPage != nullptr) {
    m_currentPage->SetTournamentTicketsFilter(nullptr);
    m_currentPage->SetCashGamesTicketsFilter(nullptr);
  }
  m_currentPage = nullptr;
  m_currentCategory = -1;
  m_pendingCategoryType = -1;
  if (m_layout != nullptr && m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(nullptr);
  m_categories.clear();
  m_model.Clear();
}

void CTalmirLobbySDITicketsView::SetOrientation(int32_t orientation, int32_t extra) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  m_orientationChanging = true;
  for (const auto& [type, page] : m_pages) page->SetOrientation(orientation, extra);
  if (!m_shown || m_layout == nullptr) return;
  if (m_popup) m_popup->SetOrientation(orientation);
  if (m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(nullptr);
  m_layout->root->SetVisible(false);
}

void CTalmirLobbySDITicketsView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  m_stageAlive = tndpokerlib::TndStageLifetimeOf(stage);
  libvint::CDisplayObject* stageObject = StageObject();
  if (stageObject == nullptr) return;
  const libvint::CTreeLock lock(*stageObject);
  if (m_shown) {
    Setup(stage, orientation);
    if (m_layout != nullptr) {
      ApplyHeader();
      if (m_provider) m_provider->SetOrientation(orientation);
      RefreshFilterBar();
      if (m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(m_provider);
      m_layout->root->SetVisible(true);
      for (const auto& [type, page] : m_pages) page->SetPagesContainer(PagesContainer());
    }
  }
  if (m_popup && m_layout != nullptr) {
    m_popup->SetParentObject(m_layout->root);
    m_popup->Resize(orientation, stage);
  }
  // A hidden view opens no selector: the popup would swallow touches under a hidden root.
  if (m_shown) OpenCategorySelector();
  for (const auto& [type, page] : m_pages) page->Resize(orientation, stage);
  m_orientationChanging = false;
}

void CTalmirLobbySDITicketsView::PreselectCategory(int32_t type, const CTndVariant& payload) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (m_categories.empty()) BuildCategories();
  if (FindCategory(type) == nullptr) {
    // A hidden view evaluates the availability filters again at its next show.
    if (!m_shown) m_categories.clear();
    return;
  }
  if (!m_shown) {
    m_pendingCategoryType = type;
    Show(true);
  } else {
    m_model.SetCurrentCategoryType(type);
    m_model.UpdateFilterSelection(-1, -1, true);
    SelectCategory(type);
  }
  const CTndVariant* details = TndRecord::MemberPointer(payload, "showTicketDetails");
  if (details != nullptr && m_currentPage != nullptr) m_currentPage->ShowTicketDetails(details->ToUInt64());
}

bool CTalmirLobbySDITicketsView::ShowsActiveCounts() const {
  return m_provider && m_provider->ShowsActiveTicketsCount();
}

Text CTalmirLobbySDITicketsView::LabelOf(const STicketsFilterEntry& entry) const {
  if (entry.langId.empty()) return entry.text;
  return m_services.LocalizedText(entry.langId);
}

Text CTalmirLobbySDITicketsView::CountedLabel(const Text& label, int32_t count) const {
  return Text::Format("%s (%d)", label.c_str(), static_cast<int>(count));
}

void CTalmirLobbySDITicketsView::RefreshFilterBar() {
  if (m_provider) m_provider->NotifyDataSetChanged();
  if (m_layout == nullptr || m_layout->categoryButton == nullptr) return;
  const STicketsFilterEntry* section = m_model.GetChosenSection();
  if (section == nullptr) {
    SetVisible(m_layout->gameSubTypeButton, false);
    SetVisible(m_layout->buyInButton, false);
    return;
  }
  const bool active = ShowsActiveCounts();
  if (m_layout->categoryText != nullptr)
    m_layout->categoryText->SetText(CountedLabel(LabelOf(*section), section->DisplayedCount(active)));
  if (section->children.empty()) {
    SetVisible(m_layout->gameSubTypeButton, false);
    SetVisible(m_layout->buyInButton, false);
    return;
  }
  const STicketsFilterEntry* item = nullptr;
  for (const auto& child : section->children)
    if (item == nullptr && child->IsHighlighted()) item = child.get();
  const Text subType = item != nullptr
                           ? CountedLabel(LabelOf(*item), item->DisplayedCount(active))
                           : CountedLabel(m_services.LocalizedText(m_langIdAll), section->DisplayedCount(active));
  if (m_layout->gameSubTypeText != nullptr) m_layout->gameSubTypeText->SetText(subType);
  const bool groups = item != nullptr && item->children.size() >= 2;
  if (groups && m_layout->buyInText != nullptr) {
    const STicketsFilterEntry* group = nullptr;
    for (const auto& child : item->children)
      if (group == nullptr && child->IsHighlighted()) group = child.get();
    m_layout->buyInText->SetText(
        group != nullptr ? CountedLabel(LabelOf(*group), group->DisplayedCount(active))
                         : CountedLabel(m_services.LocalizedText(m_langIdBuyIn), item->DisplayedCount(active)));
  }
  SetVisible(m_layout->buyInButton, groups);
  SetVisible(m_layout->gameSubTypeButton, true);
}

void CTalmirLobbySDITicketsView::EnsureFilterSelectorPopup() {
  if (m_popup || m_layout == nullptr) return;
  auto popup = std::make_unique<CBonusShopViewFilterSelectorPopup>();
  popup->SetParentObject(m_layout->root);
  if (!popup->Create(m_stage->FindObjectByNameUnderShared(kPopupObjectName, m_layout->root.get()), CTndVariant()))
    return;
  m_popup = std::move(popup);
}

void CTalmirLobbySDITicketsView::OpenSelector(const std::vector<std::unique_ptr<STicketsFilterEntry>>& entries,
                                              int64_t selectedId, bool keep) {
  std::vector<SFilterSelectorItem> items;
  const bool active = ShowsActiveCounts();
  for (const auto& entry : entries) {
    SFilterSelectorItem item;
    item.id = entry->id;
    item.langId = entry->langId;
    item.text = entry->text;
    item.count = entry->DisplayedCount(active);
    if (entry->IsHighlighted()) selectedId = entry->id;
    items.push_back(std::move(item));
  }
  m_popup->SetSelectedId(selectedId);
  m_popup->SetItems(std::move(items));
  m_popup->SetKeepSelectionOnRepeat(keep);
  m_popup->Show(true);
  m_awaitingPick = true;
  m_categorySelectorOpen = false;
  m_pressedSinceSelectorOpened = false;
}

void CTalmirLobbySDITicketsView::OpenCategorySelector() {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr || m_layout == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  EnsureFilterSelectorPopup();
  if (!m_popup) return;
  OpenSelector(m_model.GetSections(), m_popup->GetSelectedId(), true);
  m_categorySelectorOpen = true;
}

void CTalmirLobbySDITicketsView::OpenGameSubTypeSelector() {
  EnsureFilterSelectorPopup();
  const STicketsFilterEntry* section = m_model.GetChosenSection();
  if (!m_popup || section == nullptr) return;
  OpenSelector(section->children, -1, false);
}

void CTalmirLobbySDITicketsView::OpenBuyInSelector() {
  EnsureFilterSelectorPopup();
  const STicketsFilterEntry* selected = m_model.FindEntry(m_model.GetSelectedId());
  const STicketsFilterEntry* item = selected != nullptr && selected->level == 1 ? selected
                                    : selected != nullptr                       ? selected->parent
                                                                                : nullptr;
  if (!m_popup || item == nullptr) return;
  OpenSelector(item->children, -1, false);
}

void CTalmirLobbySDITicketsView::HidePopup() {
  m_awaitingPick = false;
  if (m_popup) m_popup->Show(false);
}

void CTalmirLobbySDITicketsView::ApplyPick(int64_t target) {
  // A pick from a list of before the last rebuild names nothing now: ignored.
  const STicketsFilterEntry* entry = m_model.FindEntry(target);
  if (entry == nullptr) return;
  const int32_t type = entry->categoryType;
  if (!m_model.UpdateFilterSelection(m_model.GetSelectedId(), target, false)) return;
  SelectCategory(type);
  RefreshFilterBar();
}

int32_t CTalmirLobbySDITicketsView::HandleClick(libvint::IDisplayObject* sender, bool& handled) {
  if (m_popup && m_popup->IsShown() && m_pressedSinceSelectorOpened && !m_popup->ContainsObject(sender)) HidePopup();
  handled = true;
  if (sender != nullptr && sender == m_layout->closeButton) {
    Post(GM_TNDPOKER_TICKETS_VIEW_ACTION);
    return 0;
  }
  if (sender != nullptr && sender == m_layout->categoryButton) {
    OpenCategorySelector();
    return 0;
  }
  const libvint::CTreeLock lock(*StageObject());
  if (sender != nullptr && sender == m_layout->gameSubTypeButton) {
    OpenGameSubTypeSelector();
    return 0;
  }
  if (sender != nullptr && sender == m_layout->buyInButton) {
    OpenBuyInSelector();
    return 0;
  }
  handled = false;
  return -1;
}

int32_t CTalmirLobbySDITicketsView::HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data, bool& handled) {
  handled = false;
  if (id == platform::kMsgLeftButtonDown) m_pressedSinceSelectorOpened = true;
  if (id == platform::kMsgLeftButtonUp) return HandleClick(sender, handled);
  const libvint::CTreeLock lock(*StageObject());
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    RefreshFilterBar();
    return -1;
  }
  if (IsTicketsTableChange(id) && sender == nullptr) {
    RebuildFilterModel();
    RefreshFilterBar();
    return -1;
  }
  if (id == libvint::CListView::kMessageSelectedItemClicked && sender != nullptr && sender == m_layout->filterList) {
    handled = true;
    int32_t row = -1;
    const auto& rows = m_model.GetVisibleRows();
    if (Int32Of(TndRecord::MemberPointer(data, "selection"), row) && row >= 0 && static_cast<size_t>(row) < rows.size())
      ApplyPick(rows[static_cast<size_t>(row)]->id);
    return 0;
  }
  if (id == GM_TNDPOKER_SDI_VIEW_STEP_210327 && m_awaitingPick && m_popup) {
    handled = true;
    m_awaitingPick = false;
    int64_t target = m_popup->GetSelectedId();
    if (target < 0) {
      target = m_popup->GetPreviousSelectedId();
      const STicketsFilterEntry* entry = m_model.FindEntry(target);
      if (entry != nullptr && entry->parent != nullptr) target = entry->parent->id;
    }
    ApplyPick(target);
    return 0;
  }
  if (id == GM_TNDPOKER_SDI_TICKETS_VIEW_SHOWN) OpenCategorySelector();
  return -1;
}

int32_t CTalmirLobbySDITicketsView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_shown && m_layout != nullptr && StageAlive()) {
    bool handled = false;
    const int32_t result = HandleOwnMessage(sender, id, data, handled);
    if (handled) return result;
    if (m_popup && m_popup->OnMessage(sender, id, data) == 0) return 0;
  }
  for (const auto& [type, page] : m_pages)
    if (page->OnMessage(sender, id, data) == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_pendingCategoryType = -1;
    m_model.SetCurrentCategoryType(-1);
    m_model.SetSelectedId(-1);
    return -1;
  }
  if (!m_handlePreselect) return -1;
  const auto preselect = m_preselectMessages.find(static_cast<int32_t>(id));
  if (preselect != m_preselectMessages.end()) PreselectCategory(preselect->second, data);
  return -1;
}
