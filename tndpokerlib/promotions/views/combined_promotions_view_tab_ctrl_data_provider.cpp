#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

#include <algorithm>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/idata_observer.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/data/promotion_item_order.h"

namespace tndpokerlib {

namespace {

TTndString<char> PathOf(const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  return path != nullptr && path->GetType() == CTndVariant::TYPE_STRING ? path->GetStringRef() : TTndString<char>();
}

void ReadColour(const CTndVariant& record, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(record, key)) colour = TndReadColour(*value, colour);
}

void ReadRotation(const CTndVariant& record, const char* key, float& rotation) {
  if (const CTndVariant* value = TndFindKey(record, key)) rotation = value->ToFloat();
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& root, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(&root, path).get());
}

bool IsFilledRecord(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP && !value->GetMap().empty();
}

TTndString<char> CounterText(const SPromotionProgress& counter) {
  if (counter.done < 0) return TTndString<char>();
  if (counter.total < 1) return TTndString<char>::Format("%d", counter.done);
  return TTndString<char>::Format("%d/%d", counter.done, counter.total);
}

}  // namespace

CCombinedPromotionsViewTabCtrlDataProvider::CCombinedPromotionsViewTabCtrlDataProvider(IPromotionsHelperService* hub)
    : m_creator(libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()), m_hub(hub) {}

CCombinedPromotionsViewTabCtrlDataProvider::~CCombinedPromotionsViewTabCtrlDataProvider() = default;

void CCombinedPromotionsViewTabCtrlDataProvider::RegisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  if (!observer) return;
  const std::lock_guard lock(m_observersMutex);
  for (const auto& known : m_observers) {
    if (known.lock() == observer) return;
  }
  m_observers.push_back(observer);
}

void CCombinedPromotionsViewTabCtrlDataProvider::UnregisterDataObserver(
    const std::shared_ptr<libvint::IDataObserver>& observer) {
  const std::lock_guard lock(m_observersMutex);
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [&](const auto& known) { return known.expired() || known.lock() == observer; }),
                    m_observers.end());
}

int32_t CCombinedPromotionsViewTabCtrlDataProvider::GetCount() {
  const std::lock_guard lock(m_itemsMutex);
  return static_cast<int32_t>(m_items.size());
}

IPromotionProviderItem* CCombinedPromotionsViewTabCtrlDataProvider::GetItem(int32_t index) {
  const std::lock_guard lock(m_itemsMutex);
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
  return m_items[static_cast<size_t>(index)];
}

int32_t CCombinedPromotionsViewTabCtrlDataProvider::IndexOf(const TTndString<char>& id) {
  if (id.empty()) return 0;
  const std::lock_guard lock(m_itemsMutex);
  const bool firstMission = id == kFirstMissionId;
  for (size_t i = 0; i < m_items.size(); ++i) {
    TTndString<char> itemId;
    if (firstMission ? m_items[i]->IsMissionItem() : (m_items[i]->GetId(itemId) && itemId == id)) {
      return static_cast<int32_t>(i);
    }
  }
  return 0;
}

void CCombinedPromotionsViewTabCtrlDataProvider::SetFilter(const SPromotionTableFilter* filter) {
  m_hasFilter = filter != nullptr;
  m_filter = filter != nullptr ? *filter : SPromotionTableFilter();
}

void CCombinedPromotionsViewTabCtrlDataProvider::Refresh() {
  {
    const std::lock_guard lock(m_itemsMutex);
    m_items = m_hub != nullptr ? m_hub->CollectItems(m_hasFilter ? &m_filter : nullptr, true)
                               : std::vector<IPromotionProviderItem*>();
    // Stable, so that equal tabs keep the hub's order from one refresh to the next.
    TndSortPromotionItems(m_items, [](IPromotionProviderItem& item) { return item.GetSortOrder(); });
  }
  NotifyDataSetChanged();
}

void CCombinedPromotionsViewTabCtrlDataProvider::NotifyDataSetChanged() {
  std::vector<std::shared_ptr<libvint::IDataObserver>> alive;
  {
    const std::lock_guard lock(m_observersMutex);
    for (const auto& observer : m_observers) {
      if (auto strong = observer.lock()) alive.push_back(std::move(strong));
    }
  }
  for (const auto& observer : alive) observer->OnChanged();
}

bool CCombinedPromotionsViewTabCtrlDataProvider::Init(const TTndString<char>& prefix, const CTndVariant* params) {
  if (prefix.empty() || params == nullptr) return false;
  if (m_hub == nullptr) TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
  if (m_hub == nullptr || !LoadDefinition(prefix, *params)) return false;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  Refresh();
  return true;
}

bool CCombinedPromotionsViewTabCtrlDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  Refresh();
  return true;
}

bool CCombinedPromotionsViewTabCtrlDataProvider::LoadDefinition(const TTndString<char>& prefix,
                                                                const CTndVariant& params) {
  const CTndVariant* landscapeTab = TndFindKey(params, (prefix + "LandscapeTabItem").c_str());
  const CTndVariant* landscapeNavigation = TndFindKey(params, (prefix + "LandscapeTabNavigationItem").c_str());
  if (landscapeTab == nullptr || landscapeNavigation == nullptr) return false;
  const CTndVariant* portraitRender = TndFindKey(params, (prefix + "PortraitTabItemRenderData").c_str());
  const CTndVariant* landscapeRender = TndFindKey(params, (prefix + "LandscapeTabItemRenderData").c_str());
  const bool hasPortrait = IsFilledRecord(portraitRender);
  const bool hasLandscape = IsFilledRecord(landscapeRender);
  if (!hasPortrait && !hasLandscape) return false;
  m_renderData[0] = ParseItemRenderData(hasPortrait ? *portraitRender : *landscapeRender);
  m_renderData[1] = ParseItemRenderData(hasLandscape ? *landscapeRender : *portraitRender);
  m_tabDefinitions[1] = *landscapeTab;
  m_navigationDefinitions[1] = *landscapeNavigation;
  if (const CTndVariant* tab = TndFindKey(params, (prefix + "PortraitTabItem").c_str())) m_tabDefinitions[0] = *tab;
  if (const CTndVariant* navigation = TndFindKey(params, (prefix + "PortraitTabNavigationItem").c_str())) {
    m_navigationDefinitions[0] = *navigation;
  }
  return true;
}

CCombinedPromotionsViewTabCtrlDataProvider::SRenderData CCombinedPromotionsViewTabCtrlDataProvider::ParseItemRenderData(
    const CTndVariant& record) {
  SRenderData render;
  const CTndVariant* patterns = TndFindKey(record, "childrenPatterns");
  if (patterns != nullptr && patterns->GetType() != CTndVariant::TYPE_MAP) patterns = nullptr;
  render.backgroundPath = PathOf(patterns, "itemBackground");
  render.iconPath = PathOf(patterns, "iconPromo");
  render.attentionPath = PathOf(patterns, "iconAttention");
  render.progressContainerPath = PathOf(patterns, "containerProgress");
  render.progressBackgroundPath = PathOf(patterns, "backgroundProgress");
  render.progressTextPath = PathOf(patterns, "textProgress");
  render.navigationImagePath = PathOf(patterns, "navigationItemImage");
  ReadColour(record, "normalItemBackgroundColor", render.normalBackground);
  ReadColour(record, "selectedItemBackgroundColor", render.selectedBackground);
  ReadColour(record, "normalItemPromoIconColor", render.normalIcon);
  ReadColour(record, "selectedItemPromoIconColor", render.selectedIcon);
  ReadColour(record, "normalItemProgressBackgroundColor", render.normalProgressBackground);
  ReadColour(record, "selectedItemProgressBackgroundColor", render.selectedProgressBackground);
  ReadRotation(record, "prevPageNavigationItemRotation", render.previousRotation);
  ReadRotation(record, "nextPageNavigationItemRotation", render.nextRotation);
  return render;
}

std::shared_ptr<libvint::CDisplayObject> CCombinedPromotionsViewTabCtrlDataProvider::GetView(
    int32_t index, bool selected, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  if (m_creator == nullptr || index < 0 || index >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> tab =
      reuse ? reuse : m_creator->CreateFromDefinition(m_tabDefinitions[Slot(m_orientation)]);
  if (!tab) return nullptr;
  const SRenderData& render = m_renderData[Slot(m_orientation)];
  if (libvint::CDisplayObject* background = ChildAt(*tab, render.backgroundPath)) {
    background->SetColor(selected ? render.selectedBackground : render.normalBackground);
  }
  const std::lock_guard lock(m_itemsMutex);
  if (static_cast<size_t>(index) < m_items.size()) Bind(*tab, *m_items[static_cast<size_t>(index)], selected, render);
  return tab;
}

void CCombinedPromotionsViewTabCtrlDataProvider::Bind(libvint::CDisplayObject& tab, IPromotionProviderItem& item,
                                                      bool selected, const SRenderData& render) {
  if (libvint::CDisplayObject* icon = ChildAt(tab, render.iconPath)) {
    TTndString<char> name;
    auto* image = static_cast<libvint::IImage*>(icon->QueryKind(libvint::kQueryKindImage));
    if (image != nullptr && item.GetIcon(name)) image->SetTextureByName(name);
    icon->SetColor(selected ? render.selectedIcon : render.normalIcon);
  }
  const SPromotionProgress counter = item.GetCounter();
  if (libvint::CDisplayObject* text = ChildAt(tab, render.progressTextPath)) {
    auto* field = static_cast<libvint::ITextField*>(text->QueryKind(libvint::kQueryKindTextField));
    if (field != nullptr) field->SetText(CounterText(counter));
  }
  if (libvint::CDisplayObject* container = ChildAt(tab, render.progressContainerPath)) {
    container->SetVisible(counter.done >= 0);
    libvint::CDisplayObject* background = ChildAt(tab, render.progressBackgroundPath);
    if (counter.done >= 0 && background != nullptr) {
      background->SetColor(selected ? render.selectedProgressBackground : render.normalProgressBackground);
    }
  }
  if (libvint::CDisplayObject* attention = ChildAt(tab, render.attentionPath)) {
    attention->SetVisible(item.NeedsAttention());
  }
}

std::shared_ptr<libvint::CDisplayObject> CCombinedPromotionsViewTabCtrlDataProvider::GetPageArrowView(bool next) {
  if (m_creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> arrow =
      m_creator->CreateFromDefinition(m_navigationDefinitions[Slot(m_orientation)]);
  if (!arrow) return nullptr;
  const SRenderData& render = m_renderData[Slot(m_orientation)];
  if (libvint::CDisplayObject* image = ChildAt(*arrow, render.navigationImagePath)) {
    image->SetRotation(next ? render.nextRotation : render.previousRotation);
  }
  return arrow;
}

}  // namespace tndpokerlib
