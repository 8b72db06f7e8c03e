#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"
#include "app/bonusshop/bonus_shop_bundles_view_pages.h"
#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"
#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view_filter_list_data_provider.h"
#include "app/common/app_message_ids.h"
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
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using Text = TTndString<char>;
constexpr int32_t kLandscape = 2;
constexpr int32_t kCreditsKind = 10;
constexpr const char* kPopupObjectName = "bonusShopFilterSelectorPopup";

template <class TTable>
TTable* TableOf(const STalmirSelectorServices& services, const char* guid) {
  return services.store != nullptr ? tndpokerlib::FindTable<TTable>(services.store, guid) : nullptr;
}

CBonusShopFilterTree::STables TablesOf(const STalmirSelectorServices& services) {
  CBonusShopFilterTree::STables tables;
  tables.bundles =
      TableOf<tndpokerlib::ITndPokerDBBonusShopBundlesTable>(services, tndpokerlib::kBonusShopBundlesTableGuid);
  tables.cashGames = TableOf<tndpokerlib::ITndPokerDBCashGamesTable>(services, tndpokerlib::kCashGamesTableGuid);
  tables.queues = TableOf<tndpokerlib::ITndPokerDBSNGQueuesTable>(services, tndpokerlib::kSngQueuesTableGuid);
  tables.formatter = services.currencyFormatter;
  return tables;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void SetText(libvint::CTextField* field, const Text& text) {
  if (field != nullptr) field->SetText(text);
}

}  // namespace

// The display objects of one stage's layout; the root belongs to the display tree.
struct CTalmirLobbySDIBonusShopView::SLayout {
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CDisplayObject* closeButton = nullptr;
  libvint::CListView* filterList = nullptr;
  libvint::CDisplayObject* viewsContainer = nullptr;
  libvint::CTextField* bonusPointsText = nullptr;
  libvint::CDisplayObject* categoryButton = nullptr;
  libvint::CTextField* categoryText = nullptr;
  libvint::CDisplayObject* subTypeButton = nullptr;
  libvint::CTextField* subTypeText = nullptr;
  libvint::CDisplayObject* buyInButton = nullptr;
  libvint::CTextField* buyInText = nullptr;
};

CTalmirLobbySDIBonusShopView::CTalmirLobbySDIBonusShopView()
    : CTalmirLobbySDIBonusShopView(TalmirDefaultSelectorServices()) {}

CTalmirLobbySDIBonusShopView::CTalmirLobbySDIBonusShopView(const STalmirSelectorServices& services)
    : m_services(services),
      m_tree(TablesOf(services)),
      m_bundlesTable(TablesOf(services).bundles),
      m_balanceTable(TableOf<tndpokerlib::ITndPokerDBBalanceTable>(services, tndpokerlib::kBalanceTableGuid)) {}

CTalmirLobbySDIBonusShopView::~CTalmirLobbySDIBonusShopView() {
  // The list views outlive the view in the display tree: they must not keep
  // asking a provider whose rows are gone.
  if (!StageAlive()) {
    if (m_provider) m_provider->DetachView();
    return;
  }
  const libvint::CTreeLock lock(*StageObject());
  if (m_provider) m_provider->DetachView();
  for (const auto& [stage, layout] : m_layouts)
    if (layout->filterList != nullptr) layout->filterList->SetDataProvider(nullptr);
  m_popup.reset();
  m_currentPage = nullptr;
  m_pages.clear();
}

libvint::CDisplayObject* CTalmirLobbySDIBonusShopView::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

bool CTalmirLobbySDIBonusShopView::StageAlive() const { return m_stage != nullptr && !m_stageAlive.expired(); }

void CTalmirLobbySDIBonusShopView::Lock() {
  if (libvint::CDisplayObject* stage = StageObject()) stage->Lock();
}

void CTalmirLobbySDIBonusShopView::Unlock() {
  if (libvint::CDisplayObject* stage = StageObject()) stage->Unlock();
}

void CTalmirLobbySDIBonusShopView::Post(uint32_t id) {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, CTndVariant());
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbySDIBonusShopView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

CBonusShopBundlesViewPageBase* CTalmirLobbySDIBonusShopView::GetPage(int32_t type) const {
  const auto found = m_pages.find(type);
  return found != m_pages.end() ? found->second.get() : nullptr;
}

bool CTalmirLobbySDIBonusShopView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                          const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty() || m_bundlesTable == nullptr) return false;
  const CTndVariant* sectionId = TndRecord::MemberPointer(m_creationData, "pagesSetupDataSectionId");
  if (!TndRecord::IsMap(m_creationData) || sectionId == nullptr) return false;
  ReadPagesSetup(definitions, TndRecord::TextOf(sectionId));
  m_pageContainerDefPrefix = TndRecord::TextMember(m_creationData, "pageContainerDefPrefix");
  if (m_pageContainerDefPrefix.empty()) return false;
  m_definitions = definitions;
  m_stage = parent->GetStage();
  m_stageAlive = tndpokerlib::TndStageLifetimeOf(m_stage);
  return m_stage != nullptr;
}

void CTalmirLobbySDIBonusShopView::ReadPagesSetup(const CTndVariant& definitions, const Text& sectionId) {
  const CTndVariant* section = TndRecord::MemberPointer(definitions, sectionId.c_str());
  if (section == nullptr || !TndRecord::IsMap(*section)) return;
  if (const CTndVariant* categories = TndRecord::MemberPointer(*section, "supportedCategories"))
    m_supportedCategories = *categories;
  if (const CTndVariant* prefix = TndRecord::MemberPointer(*section, "prefixFilterListDataProvider")) {
    m_provider = std::make_shared<CTalmirLobbySDIBonusShopViewFilterListDataProvider>(this);
    if (!m_provider->Setup(definitions, TndRecord::TextOf(prefix))) {
      m_provider->DetachView();
      m_provider.reset();
    }
  }
  int32_t type = 0;
  if (TndRecord::ReadNumberMember(*section, "defaultCategoryType", type) == TndRecord::ENumberRead::FOUND)
    m_tree.SetDefaultCategoryType(type);
  m_langIdBuyIn = TndRecord::TextMember(*section, "langIdBuyIn");
  m_langIdAll = TndRecord::TextMember(*section, "langIdAll");
}

void CTalmirLobbySDIBonusShopView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return;
  }
  m_layout = nullptr;
  const Text name = m_pageContainerDefPrefix + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant* definition = TndRecord::MemberPointer(m_definitions, name.c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return;
  auto parent = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_parentName));
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (!parent || creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_layoutNamePrefix.empty()) m_layoutNamePrefix = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root, true);
  auto layout = std::make_unique<SLayout>();
  layout->root = root;
  const auto child = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        stage->FindObjectByNameUnder(m_layoutNamePrefix + suffix, root.get()));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(child(suffix)); };
  layout->closeButton = child("ButtonClose");
  layout->viewsContainer = child("ContainerViews");
  layout->filterList = dynamic_cast<libvint::CListView*>(child("FilterList"));
  layout->bonusPointsText = text("TextBonusPointsValue");
  layout->categoryButton = child("ButtonFilterCategorySelector");
  layout->categoryText = text("TextFilterCategorySelector");
  layout->subTypeButton = child("ButtonFilterGameSubTypeSelector");
  layout->subTypeText = text("TextFilterGameSubTypeSelector");
  layout->buyInButton = child("ButtonFilterBuyInSelector");
  layout->buyInText = text("TextFilterBuyInSelector");
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
}

bool CTalmirLobbySDIBonusShopView::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  {
    const libvint::CTreeLock lock(*stage);
    if (show) {
      ShowOnStage();
    } else {
      HideOnStage();
    }
    if (m_layout != nullptr) m_layout->root->SetVisible(show);
    m_shown = show;
  }
  Post(show ? GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_SHOWN : GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN);
  return true;
}

void CTalmirLobbySDIBonusShopView::ShowOnStage() {
  const bool hasBundles = m_bundlesTable->HasBundles();
  if (!hasBundles) {
    tndpokerlib::TndSendGetBundles();
    m_tree.Clear();
  }
  Setup(m_stage, m_services.Orientation());
  BuildCategories();
  // Bundles that came while no shop was shown would otherwise stay unlisted until the next change.
  if (hasBundles && m_treeStale) {
    m_tree.Rebuild(m_categories);
    m_treeStale = false;
  }
  int32_t type = m_pendingCategoryType;
  if (type == -1) type = m_lastCategoryType;
  if (type == -1) type = m_tree.GetDefaultCategoryType();
  if (m_layout != nullptr && m_layout->filterList != nullptr) {
    if (m_provider) m_provider->SetOrientation(m_services.Orientation());
    m_layout->filterList->SetDataProvider(m_provider);
  }
  // Another category than last time starts again from the default one's first entry; so does a
  // selection forgotten while hidden, whose entries would still look chosen.
  const bool forgotten = m_tree.GetSelectedId() < 1 && !m_tree.GetRoots().empty();
  if ((m_lastCategoryType != -1 && m_lastCategoryType != type) || forgotten) m_tree.Select(m_tree.GetSelectedId(), -1);
  SwitchToCategory(type);
  UpdateFilterBar();
  UpdateBonusPoints();
}

void CTalmirLobbySDIBonusShopView::HideOnStage() {
  HidePopup();
  HideAllPages();
  m_currentPage = nullptr;
  m_currentCategoryType = -1;
  m_pendingCategoryType = -1;
  if (m_layout != nullptr && m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(nullptr);
  m_categories.clear();
}

void CTalmirLobbySDIBonusShopView::BuildCategories() {
  if (!m_categories.empty() || !TndRecord::IsArray(m_supportedCategories)) return;
  m_categories = CBonusShopFilterTree::BuildCategories(m_supportedCategories);
}

void CTalmirLobbySDIBonusShopView::HideAllPages() {
  for (const auto& [type, page] : m_pages) page->Show(false);
}

const SBonusShopCategory* CTalmirLobbySDIBonusShopView::FindCategory(int32_t type) const {
  for (const SBonusShopCategory& category : m_categories)
    if (category.categoryType == type) return &category;
  return nullptr;
}

std::unique_ptr<CBonusShopBundlesViewPageBase> CTalmirLobbySDIBonusShopView::CreateCategoryPage(
    const SBonusShopCategory& category) {
  if (m_layout == nullptr) return nullptr;
  libvint::CDisplayObject* parent =
      m_layout->viewsContainer != nullptr ? m_layout->viewsContainer : m_layout->root.get();
  std::unique_ptr<CBonusShopBundlesViewPageBase> page =
      TalmirMakeBonusShopBundlesPage(category.categoryType, m_services);
  if (!page) return nullptr;
  page->SetPageData(category.viewCreationData);
  if (!page->Create(parent->GetSharedPtr(), m_definitions)) return nullptr;
  return page;
}

bool CTalmirLobbySDIBonusShopView::SwitchToCategory(int32_t type) {
  // A page whose category is gone (its filter failed at this show) is not shown.
  const SBonusShopCategory* category = FindCategory(type);
  CBonusShopBundlesViewPageBase* page = category != nullptr ? GetPage(type) : nullptr;
  if (page == nullptr && category != nullptr) {
    if (std::unique_ptr<CBonusShopBundlesViewPageBase> made = CreateCategoryPage(*category)) {
      page = made.get();
      m_pages[type] = std::move(made);
    }
  }
  if (page == nullptr) {
    if (m_currentPage != nullptr) m_currentPage->Show(false);
    m_currentPage = nullptr;
    m_currentCategoryType = -1;
    return false;
  }
  if (m_currentPage != nullptr && m_currentPage != page) m_currentPage->Show(false);
  m_currentPage = page;
  m_currentCategoryType = type;
  page->SetPageShowData(category->viewShowData);
  page->SetBundles(m_tree.BundlesForPage(type));
  page->Show(true);
  m_lastCategoryType = type;
  return true;
}

void CTalmirLobbySDIBonusShopView::SelectCategory(int32_t type) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  BuildCategories();
  if (FindCategory(type) == nullptr) {
    // A hidden view evaluates the availability filters again at its next show.
    if (!m_shown) m_categories.clear();
    return;
  }
  if (m_shown) {
    SwitchToCategory(type);
    UpdateFilterBar();
    return;
  }
  m_pendingCategoryType = type;
  Show(true);
}

void CTalmirLobbySDIBonusShopView::RebuildFilterTree() {
  // An open sub-type or buy-in selector lists entries of the old tree, whose ids now name
  // others; the category selector is refreshed afterwards.
  if (m_openSelector == ESelector::kSubType || m_openSelector == ESelector::kBuyIn) HidePopup();
  m_tree.Rebuild(m_categories);
  m_treeStale = false;
  const SBonusShopFilterEntry* selected = m_tree.Find(m_tree.GetSelectedId());
  if (selected != nullptr) {
    SwitchToCategory(selected->categoryType);
    return;
  }
  // Nothing selected: the shown page lists its category's own bundles, never the old tree's.
  if (m_currentPage != nullptr) m_currentPage->SetBundles(m_tree.BundlesForPage(m_currentCategoryType));
}

void CTalmirLobbySDIBonusShopView::UpdateBonusPoints() {
  if (m_layout == nullptr || m_layout->bonusPointsText == nullptr || m_balanceTable == nullptr) return;
  const int64_t points = m_balanceTable->GetBonusPoints();
  const tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_services.currencyFormatter;
  m_layout->bonusPointsText->SetText(formatter != nullptr ? formatter->FormatCredits(points, kCreditsKind)
                                                          : Text::Format("%lld", static_cast<long long>(points)));
}

void CTalmirLobbySDIBonusShopView::UpdateFilterBar() {
  if (m_provider) m_provider->NotifyDataSetChanged();
  if (m_layout == nullptr || m_layout->categoryButton == nullptr) return;
  const SBonusShopFilterBar bar = m_tree.BarTexts(m_services.localizer, m_langIdAll, m_langIdBuyIn);
  if (bar.hasCategory) SetText(m_layout->categoryText, bar.category);
  if (bar.subTypeVisible) SetText(m_layout->subTypeText, bar.subType);
  if (bar.buyInVisible) SetText(m_layout->buyInText, bar.buyIn);
  SetVisible(m_layout->subTypeButton, bar.subTypeVisible);
  SetVisible(m_layout->buyInButton, bar.buyInVisible);
}

void CTalmirLobbySDIBonusShopView::EnsureFilterSelectorPopup() {
  if (m_popup || m_layout == nullptr) return;
  auto popup = std::make_unique<CBonusShopViewFilterSelectorPopup>();
  popup->SetParentObject(m_layout->root);
  if (!popup->Create(m_stage->FindObjectByNameUnderShared(kPopupObjectName, m_layout->root.get()), CTndVariant()))
    return;
  m_popup = std::move(popup);
}

void CTalmirLobbySDIBonusShopView::OpenSelector(ESelector kind, std::vector<SFilterSelectorItem> items,
                                                const std::vector<int64_t>& active) {
  for (const int64_t id : active) m_popup->SetSelectedId(id);
  m_popup->TakeItems(std::move(items));
  // Only the category selector keeps a retapped choice.
  m_popup->SetKeepSelectionOnRetap(kind == ESelector::kCategory);
  m_popup->Show(true);
  m_openSelector = kind;
  m_pressedSinceSelectorOpened = false;
}

void CTalmirLobbySDIBonusShopView::ShowCategorySelector(bool force) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (force) EnsureFilterSelectorPopup();
  if (!m_popup || (!force && !m_popup->IsShown())) return;
  std::vector<int64_t> active;
  std::vector<SFilterSelectorItem> items = m_tree.CategoryItems(active);
  OpenSelector(ESelector::kCategory, std::move(items), active);
}

void CTalmirLobbySDIBonusShopView::HidePopup() {
  m_openSelector = ESelector::kNone;
  if (m_popup) m_popup->Show(false);
}

void CTalmirLobbySDIBonusShopView::ApplyChoice(int64_t id) {
  // A choice from a list of before the last rebuild names nothing now: ignored.
  const SBonusShopFilterEntry* entry = m_tree.Find(id);
  if (entry == nullptr) return;
  const int32_t type = entry->categoryType;
  m_tree.Select(m_tree.GetSelectedId(), id);
  SwitchToCategory(type);
  UpdateFilterBar();
}

int32_t CTalmirLobbySDIBonusShopView::HandleClick(libvint::IDisplayObject* sender) {
  if (m_popup && m_popup->IsShown() && m_pressedSinceSelectorOpened && !m_popup->ContainsObject(sender)) HidePopup();
  if (sender == nullptr) return -1;
  if (sender == m_layout->closeButton) {
    Post(GM_TNDPOKER_BONUS_SHOP_ACTION);
    return 0;
  }
  if (sender == m_layout->categoryButton) {
    ShowCategorySelector(true);
    return 0;
  }
  const bool subType = sender == m_layout->subTypeButton;
  if (!subType && sender != m_layout->buyInButton) return -1;
  const libvint::CTreeLock lock(*StageObject());
  EnsureFilterSelectorPopup();
  if (!m_popup) return 0;
  m_popup->SetSelectedId(-1);
  std::vector<int64_t> active;
  std::vector<SFilterSelectorItem> items = subType ? m_tree.SubTypeItems(active) : m_tree.BuyInItems(active);
  OpenSelector(subType ? ESelector::kSubType : ESelector::kBuyIn, std::move(items), active);
  return 0;
}

int32_t CTalmirLobbySDIBonusShopView::HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data, bool& handled) {
  handled = false;
  if (id == platform::kMsgLeftButtonDown) m_pressedSinceSelectorOpened = true;
  if (id == platform::kMsgLeftButtonUp) {
    const int32_t result = HandleClick(sender);
    handled = result == 0;
    return result;
  }
  const libvint::CTreeLock lock(*StageObject());
  if (id == libvint::CListView::kMessageSelectedItemClicked && sender != nullptr && sender == m_layout->filterList) {
    // The closing row and an index of rows since rebuilt name no entry: taken, nothing changes.
    handled = true;
    int64_t row = -1;
    const bool read =
        TndRecord::ReadNumber(TndRecord::MemberPointer(data, "selection"), row) == TndRecord::ENumberRead::FOUND;
    const SBonusShopFilterEntry* entry = read && row >= 0 ? m_tree.GetRow(static_cast<size_t>(row)) : nullptr;
    if (entry != nullptr) ApplyChoice(entry->id);
    return 0;
  }
  if (id == GM_TNDPOKER_SDI_VIEW_STEP_210327 && m_openSelector != ESelector::kNone && m_popup) {
    handled = true;
    m_openSelector = ESelector::kNone;
    ApplyChoice(m_tree.ResolveChoice(m_popup->GetSelectedId(), m_popup->GetPreviousSelectedId()));
    return 0;
  }
  if (id == GM_TNDPOKER_SDI_BONUS_SHOP_VIEW_SHOWN) {
    ShowCategorySelector(true);
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    UpdateFilterBar();
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED && sender == nullptr) {
    RebuildFilterTree();
    UpdateFilterBar();
    ShowCategorySelector(false);
  } else if ((id == tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED ||
              id == tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED) &&
             sender == nullptr) {
    UpdateBonusPoints();
  }
  return -1;
}

int32_t CTalmirLobbySDIBonusShopView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const bool active = m_shown && m_layout != nullptr && StageAlive();
  if (active) {
    bool handled = false;
    const int32_t result = HandleOwnMessage(sender, id, data, handled);
    if (handled) return result;
    if (m_popup && m_popup->OnMessage(sender, id, data) == 0) return 0;
  }
  int32_t result = -1;
  for (const auto& [type, page] : m_pages) {
    if (page->OnMessage(sender, id, data) == 0) {
      result = 0;
      break;
    }
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED && sender == nullptr && !active)
    m_treeStale = true;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_pendingCategoryType = -1;
    m_lastCategoryType = -1;
    m_tree.ForgetSelection();
  }
  return result;
}

void CTalmirLobbySDIBonusShopView::SetOrientation(int32_t orientation, int32_t extra) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  for (const auto& [type, page] : m_pages) page->SetOrientation(orientation, extra);
  if (!m_shown || m_layout == nullptr) return;
  if (m_popup) m_popup->SetOrientation(orientation);
  if (m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(nullptr);
  m_layout->root->SetVisible(false);
}

void CTalmirLobbySDIBonusShopView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  m_stageAlive = tndpokerlib::TndStageLifetimeOf(stage);
  libvint::CDisplayObject* stageObject = StageObject();
  if (stageObject == nullptr) return;
  const libvint::CTreeLock lock(*stageObject);
  if (m_shown) {
    Setup(stage, orientation);
    if (m_layout != nullptr) {
      if (m_provider) m_provider->SetOrientation(orientation);
      UpdateFilterBar();
      if (m_layout->filterList != nullptr) m_layout->filterList->SetDataProvider(m_provider);
      UpdateBonusPoints();
      m_layout->root->SetVisible(true);
    }
  }
  if (m_popup && m_layout != nullptr) {
    m_popup->SetParentObject(m_layout->root);
    m_popup->Resize(orientation, stage);
  }
  // A hidden view opens no selector: the popup would swallow touches under a hidden root.
  if (m_shown) ShowCategorySelector(true);
  for (const auto& [type, page] : m_pages) page->Resize(orientation, stage);
}
