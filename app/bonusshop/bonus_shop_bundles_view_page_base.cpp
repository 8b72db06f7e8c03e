#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"

#include <algorithm>
#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"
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
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::MemberPointer;

constexpr int32_t kLandscape = 2;
constexpr int32_t kCreditsKind = 10;

}  // namespace

CBonusShopBundlesViewPageBase::CBonusShopBundlesViewPageBase(STalmirSelectorServices services, STraits traits)
    : m_services(std::move(services)), m_traits(traits) {
  m_balanceTable =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBalanceTable>(m_services.store, tndpokerlib::kBalanceTableGuid);
  m_queuesTable = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(m_services.store,
                                                                                 tndpokerlib::kSngQueuesTableGuid);
}

CBonusShopBundlesViewPageBase::~CBonusShopBundlesViewPageBase() { DetachLists(); }

void CBonusShopBundlesViewPageBase::DetachLists() {
  if (!m_provider) return;
  // A list laid out after the page is gone must find no page behind its
  // provider. The lists' tree locks are their stages' locks, taken through
  // the lists, which stay valid whatever became of the stages.
  for (auto& entry : m_layouts) {
    if (!entry.second.list) continue;
    const libvint::CTreeLock lock(*entry.second.list);
    entry.second.list->SetDataProvider(nullptr);
    m_provider->DetachPage();
  }
  m_provider->DetachPage();
}

libvint::IDisplayObject* CBonusShopBundlesViewPageBase::GetPageObject() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_currentLayout ? m_currentLayout->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CBonusShopBundlesViewPageBase::GetRootObject() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_currentLayout ? m_currentLayout->root : nullptr;
}

void CBonusShopBundlesViewPageBase::SetPageData(const CTndVariant& creationData) {
  m_creationData.DeepCopyFrom(creationData);
}

void CBonusShopBundlesViewPageBase::SetPageShowData(const CTndVariant& showData) { m_showData.DeepCopyFrom(showData); }

bool CBonusShopBundlesViewPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant& definitions) {
  if (!parent || m_stage != nullptr || m_balanceTable == nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  const CTndVariant& creation = m_creationData;
  m_bundleType = TndRecord::TextOf(MemberPointer(creation, "bundleType"));
  if (m_traits.needsBundleType && m_bundleType.empty()) return false;
  if (m_traits.needsInclusiveTags) {
    const CTndVariant* tags = MemberPointer(creation, "bundlesInclusiveTags");
    if (tags == nullptr || !TndRecord::IsArray(*tags) || tags->GetVector().empty()) return false;
  }
  m_pageContainerDefPrefix = TndRecord::TextOf(MemberPointer(creation, "pageContainerDefPrefix"));
  if (m_pageContainerDefPrefix.empty()) return false;
  const CTndVariant* providerPrefix = MemberPointer(creation, "bundlesListDataProviderPrefix");
  if (providerPrefix == nullptr) return false;
  m_provider = MakeProvider();
  m_provider->SetPage(this);
  if (!m_provider->Setup(definitions, TndRecord::Text(*providerPrefix), m_services.Orientation())) {
    m_provider.reset();
    return false;
  }
  if (const CTndVariant* items = MemberPointer(creation, "bundlesFilterItems"); items && TndRecord::IsArray(*items))
    m_filterItems = items->GetVector();
  m_definitions = definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

bool CBonusShopBundlesViewPageBase::IsShown() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  return m_shown;
}

void CBonusShopBundlesViewPageBase::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_currentLayout = &found->second;
    return;
  }
  m_currentLayout = nullptr;
  const CTndVariant* definition = MemberPointer(
      m_definitions, (m_pageContainerDefPrefix + (orientation == kLandscape ? "Landscape" : "Portrait")).c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->GetMap().empty()) return;
  auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
  if (parent == nullptr || m_services.creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = m_services.creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root);
  SDisplayObjectsSet layout;
  layout.root = root;
  layout.list = std::dynamic_pointer_cast<libvint::CListView>(
      stage->FindObjectByNameUnderShared(m_rootName + "BundlesListView", root.get()));
  if (m_traits.hasBonusPointsText)
    layout.bonusPointsText = std::dynamic_pointer_cast<libvint::CTextField>(
        stage->FindObjectByNameUnderShared(m_rootName + "TextBonusPointsValue", root.get()));
  if (m_traits.hasCloseButton)
    layout.closeButton = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage->FindObjectByNameUnderShared(m_rootName + "ButtonClose", root.get()));
  m_currentLayout = &(m_layouts[stage] = std::move(layout));
}

void CBonusShopBundlesViewPageBase::AttachProvider(int32_t orientation) {
  if (!m_currentLayout || !m_currentLayout->list) return;
  ResolveTexts();
  m_provider->SetOrientation(orientation);
  m_currentLayout->list->SetDataProvider(m_provider);
}

bool CBonusShopBundlesViewPageBase::Show(bool show) {
  if (m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show == m_shown) return false;
  if (show) {
    const int32_t orientation = m_services.Orientation();
    BuildLayout(m_stage, orientation);
    RebuildRows();
    RefreshBonusPoints();
    AttachProvider(orientation);
  } else {
    if (m_currentLayout && m_currentLayout->list) m_currentLayout->list->SetDataProvider(nullptr);
    if (m_traits.dropsBundlesOnHide) m_bundles.reset();
  }
  if (m_currentLayout) m_currentLayout->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CBonusShopBundlesViewPageBase::SetOrientation(int32_t, int32_t) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (!m_shown || !m_currentLayout) return;
  m_currentLayout->root->SetVisible(false);
  if (m_currentLayout->list) m_currentLayout->list->SetDataProvider(nullptr);
}

void CBonusShopBundlesViewPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  // The provider locks the page's stage: it changes while neither is in use.
  const tndpokerlib::CTndStageLock oldLock(m_stage);
  const tndpokerlib::CTndStageLock lock(stage);
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage, orientation);
  RefreshBonusPoints();
  AttachProvider(orientation);
  if (m_currentLayout) m_currentLayout->root->SetVisible(true);
}

void CBonusShopBundlesViewPageBase::SetBundles(TBonusShopBundleList bundles) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (bundles == m_bundles && !m_traits.rebuildsOnSameList) return;
  m_bundles = std::move(bundles);
  if (m_shown) RebuildRows();
}

void CBonusShopBundlesViewPageBase::RebuildRows() {
  if (!m_bundles) return;
  std::vector<std::unique_ptr<SBundleRow>> rows;
  for (const std::shared_ptr<CTndVariant>& bundle : *m_bundles) {
    if (!bundle || !TndRecord::IsMap(*bundle)) continue;
    uint32_t bundleId = 0;
    // A bundle id that is no number, or no uint32, names no bundle.
    if (TndRecord::ReadNumberMember(*bundle, "bundleid", bundleId) != TndRecord::ENumberRead::FOUND) continue;
    const CTndVariant* items = MemberPointer(*bundle, "items");
    if (items == nullptr || !TndRecord::IsArray(*items) || items->GetVector().empty()) continue;
    const CTndVariant& firstItem = TndRecord::Element(*items, 0);
    if (!TndRecord::IsMap(firstItem) || MemberPointer(firstItem, "value") == nullptr) continue;
    std::unique_ptr<SBundleRow> row = MakeRow(*bundle, firstItem);
    if (!row) continue;
    row->bundleId = bundleId;
    row->price = TndRecord::Int64Member(*bundle, "price", 0);
    row->value = TndRecord::Int64Member(firstItem, "value", 0);
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return RowLess(*a, *b); });
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_rows.swap(rows);
  if (!m_provider->SetOrientation(m_services.Orientation())) m_provider->NotifyDataSetChanged();
}

bool CBonusShopBundlesViewPageBase::RowLess(const SBundleRow& a, const SBundleRow& b) const {
  if (a.price != b.price) return a.price < b.price;
  return a.value < b.value;
}

void CBonusShopBundlesViewPageBase::RefreshBonusPoints() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_bonusPoints = m_balanceTable->GetBonusPoints();
  if (!m_currentLayout || !m_currentLayout->bonusPointsText) return;
  const tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_services.currencyFormatter;
  m_currentLayout->bonusPointsText->SetText(
      formatter ? formatter->FormatCredits(m_bonusPoints, kCreditsKind)
                : TTndString<char>::Format("%lld", static_cast<long long>(m_bonusPoints)));
}

int32_t CBonusShopBundlesViewPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (!m_shown || m_stage == nullptr || !m_currentLayout) return -1;
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED:
    case tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED:
      RefreshBonusPoints();
      RebuildRows();
      m_provider->NotifyDataSetChanged();
      return -1;
    case tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED:
      if (m_traits.handlesBundlesUpdated) RebuildRows();
      return -1;
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED:
      ResolveTexts();
      m_provider->NotifyDataSetChanged();
      return -1;
    case libvint::CListView::kMessageSelectedItemClicked:
      if (sender == nullptr || sender != m_currentLayout->list.get()) return -1;
      return OnTap(data);
    case platform::kMsgLeftButtonUp:
      if (sender == nullptr || sender != m_currentLayout->closeButton.get()) return -1;
      PostFromStage(GM_TNDPOKER_BONUS_SHOP_ACTION, CTndVariant());
      return 0;
    default:
      return -1;
  }
}

int32_t CBonusShopBundlesViewPageBase::OnTap(const CTndVariant& data) {
  libvint::CListView& list = *m_currentLayout->list;
  const std::shared_ptr<libvint::CDisplayObject> row = list.GetSelectedItemView();
  if (!row) return -1;
  int64_t selection = -1;
  // A selection outside the bundle rows (the closing row, a stale index) is taken and does nothing.
  if (TndRecord::ReadNumberMember(data, "selection", selection) != TndRecord::ENumberRead::FOUND || selection < 0 ||
      selection >= m_provider->GetCount())
    return 0;
  int64_t x = 0;
  TndRecord::ReadNumberMember(data, "x", x);
  libvint::SRect bounds;
  list.GetBounds(nullptr, bounds);
  const int32_t perRow = std::min(m_provider->GetColumnCount(), row->GetNumChildren());
  int32_t column = 0;
  for (; column < perRow; ++column) {
    auto tile = std::dynamic_pointer_cast<libvint::CDisplayObject>(row->GetChildAt(column));
    if (!tile) continue;
    const int64_t left = bounds.left + tile->GetX();
    if (left <= x && x <= left + tile->GetWidth()) break;
  }
  if (column == perRow) return 0;
  const size_t index = static_cast<size_t>(selection) * static_cast<size_t>(perRow) + static_cast<size_t>(column);
  if (index >= m_rows.size()) return 0;
  const SBundleRow& bundle = *m_rows[index];
  if (bundle.price > m_bonusPoints || bundle.bundleId == 0) return 0;
  CTndVariant payload;
  payload.SetUInt32(bundle.bundleId);
  PostFromStage(tndpokerlib::VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP, payload);
  return 0;
}

int32_t CBonusShopBundlesViewPageBase::TaggedVariantFlags(const CTndVariant& firstItem, const char* queueKind) const {
  const CTndVariant* tags = TndRecord::MemberPointerAt(firstItem, {"filters", "tags"});
  if (tags == nullptr || !TndRecord::IsArray(*tags) || tags->GetVector().empty()) return 0;
  const int64_t value = TndRecord::Int64Member(firstItem, "value", 0);
  int32_t flags = 0;
  for (const std::shared_ptr<CTndVariant>& entry : m_filterItems) {
    if (!entry) continue;
    if (const CTndVariant* supported = MemberPointer(*entry, "bundlesSupportedTags")) {
      bool meets = false;
      for (const TTndString<char>& tag : TndRecord::Texts(*supported))
        meets = meets || TndRecord::ArrayHoldsText(*tags, tag);
      if (!meets) continue;
      if (m_queuesTable != nullptr && value > 0) {
        std::vector<uint32_t> queues;
        m_queuesTable->GetQueueIdsByBuyInTagValues(queues, queueKind, value, TndRecord::Elements(*supported));
        if (queues.empty()) continue;
      }
    }
    flags |= static_cast<int32_t>(TndRecord::Int64Member(*entry, "internalValue", 0));
  }
  return flags;
}

void CBonusShopBundlesViewPageBase::Lock() {
  if (m_stage != nullptr) m_stage->GetStageObject().Lock();
}

void CBonusShopBundlesViewPageBase::Unlock() {
  if (m_stage != nullptr) m_stage->GetStageObject().Unlock();
}

const SBundleRow* CBonusShopBundlesViewPageBase::GetRow(size_t index) {
  return index < m_rows.size() ? m_rows[index].get() : nullptr;
}

void CBonusShopBundlesViewPageBase::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}
