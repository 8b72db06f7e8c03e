#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/page_indicator.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;

using TndRecord::MemberPointer;

// Numbers (floats truncated), bools, and a string's leading decimal digits; 0 otherwise.
int64_t IntegerOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::strtoll(value.GetStringRef().c_str(), nullptr, 10);
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL) return value.ToInt64();
  return 0;
}

std::vector<TndVariantPtr> ArrayOf(const CTndVariant* value) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return {};
  return value->GetVector();
}

int32_t ClampedInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

ITndPokerPromoBannersService* ContainerBannersService() {
  ITndPokerPromoBannersService* service = nullptr;
  TndQueryPokerService(kPokerPromoBannersServiceGuid, &service);
  return service;
}

bool ConfigurationValue(const char* key, CTndVariant& value) {
  auto* config = FindTable<ITndCommonDBAppConfigTable>(TndGetPokerDataStore(), kAppConfigTableGuid);
  return config != nullptr && config->GetValue(key, value);
}

}  // namespace

std::map<int32_t, TPromoBannerPageCreator>& TndGetPromoBannerPageCreators() {
  static std::map<int32_t, TPromoBannerPageCreator> creators;
  return creators;
}

// The page switch's view of the carousel; answers nothing once the carousel is gone.
class CTndPokerLobbyPromoBannersCarousel::CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
 public:
  explicit CPageSwitchAdapter(CTndPokerLobbyPromoBannersCarousel* carousel) : m_carousel(carousel) {}
  int32_t GetPageCount() override { return m_carousel ? static_cast<int32_t>(m_carousel->m_banners.size()) : 0; }
  std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override {
    return m_carousel ? m_carousel->GetPage(index) : nullptr;
  }
  void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>&) override {
    if (m_carousel) m_carousel->ReleasePage(index);
  }
  void Detach() { m_carousel = nullptr; }

 private:
  CTndPokerLobbyPromoBannersCarousel* m_carousel;
};

CTndPokerLobbyPromoBannersCarousel::CTndPokerLobbyPromoBannersCarousel()
    : CTndPokerLobbyPromoBannersCarousel(SContext{ContainerBannersService(), ConfigurationValue}) {}

CTndPokerLobbyPromoBannersCarousel::CTndPokerLobbyPromoBannersCarousel(SContext context)
    : m_context(std::move(context)) {}

CTndPokerLobbyPromoBannersCarousel::~CTndPokerLobbyPromoBannersCarousel() {
  if (m_adapter) {
    // No page switch may call back into a carousel that is gone.
    for (auto& entry : m_stageObjects) {
      const std::unique_ptr<SStageObjects>& objects = entry.second;
      // A stage that is gone took its page switch and root with it.
      const std::shared_ptr<libvint::IStage> stage = objects->stage.Share();
      if (stage == nullptr) continue;
      const CTndStageLock lock(stage.get());
      if (objects->pageSwitch != nullptr && objects->pageSwitch->GetAdapter() == m_adapter)
        objects->pageSwitch->SetAdapter(nullptr);
      if (objects->root != nullptr) objects->root->SetTimer(0, false);
    }
    m_adapter->Detach();
  }
  m_pageCache.clear();
}

bool CTndPokerLobbyPromoBannersCarousel::HasRootObject() const { return m_current != nullptr && m_current->root; }

std::shared_ptr<libvint::IDisplayObject> CTndPokerLobbyPromoBannersCarousel::GetRootObject() {
  return HasRootObject() ? m_current->root->GetSharedPtr() : nullptr;
}

size_t CTndPokerLobbyPromoBannersCarousel::CachedPageCount(int32_t bannerType) const {
  const auto found = m_pageCache.find(bannerType);
  return found == m_pageCache.end() ? 0 : found->second.pages.size();
}

void CTndPokerLobbyPromoBannersCarousel::BindStageObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SStageObjects>& objects = m_stageObjects[stage];
  if (!objects) {
    objects = std::make_unique<SStageObjects>();
    objects->stage.Reset(stage);
  }
  if (objects->root == nullptr && m_parent != nullptr) {
    objects->root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_containerName, m_parent));
    if (objects->root != nullptr) {
      objects->indicator = dynamic_cast<libvint::CPageIndicator*>(
          stage->FindObjectByNameUnder(m_containerName + "PageIndicator", objects->root));
      objects->pageSwitch = dynamic_cast<libvint::CPageSwitch*>(
          stage->FindObjectByNameUnder(m_containerName + "PageSwitch", objects->root));
    }
  }
  m_current = objects.get();
}

bool CTndPokerLobbyPromoBannersCarousel::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                const CTndVariant& definitions) {
  if (m_context.service == nullptr || !container || container->GetStage() == nullptr) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  m_containerName = container->GetName();
  if (m_containerName.empty()) return false;
  if (m_parent == nullptr) m_parent = container->GetParent();
  m_definitions = definitions;
  m_stage = container->GetStage();
  BindStageObjects(m_stage);
  if (!HasRootObject()) return false;
  {
    const CTndStageLock lock(m_stage);
    m_current->root->SetVisible(false);
  }
  m_shown = false;
  const CTndVariant& tag = m_current->root->GetTag();
  if (const CTndVariant* sectionId = MemberPointer(tag, "pagesSetupDataSectionId")) {
    if (const CTndVariant* section = MemberPointer(m_definitions, sectionId->ToString().c_str())) ReadSection(*section);
  }
  ReadRootTag(tag);
  m_adapter = std::make_shared<CPageSwitchAdapter>(this);
  return true;
}

void CTndPokerLobbyPromoBannersCarousel::ReadSection(const CTndVariant& section) {
  if (const CTndVariant* supported = MemberPointer(section, "supportedBanners"))
    m_supportedBanners = ArrayOf(supported);
  // The configuration's seconds win over the section's milliseconds; both
  // come from outside, so the product is taken wide and clamped.
  CTndVariant configured;
  if (m_context.configValue && m_context.configValue("lobbyBannerCarouselSwitchDelay", configured)) {
    const int64_t seconds = std::clamp<int64_t>(IntegerOf(configured), 0, kMaxSwitchDelayMs / 1000);
    m_switchDelayMs = seconds * 1000;
  } else if (const CTndVariant* delay = MemberPointer(section, "bannerSwitchDelay")) {
    m_switchDelayMs = IntegerOf(*delay);
  }
  m_switchDelayMs = std::clamp(m_switchDelayMs, kMinSwitchDelayMs, kMaxSwitchDelayMs);
  if (const CTndVariant* include = MemberPointer(section, "includeNonCategorizedBanners"))
    m_includeNonCategorized = include->ToBool();
  if (const CTndVariant* category = MemberPointer(section, "gameTypeCategory")) m_category = category->ToString();
}

void CTndPokerLobbyPromoBannersCarousel::ReadRootTag(const CTndVariant& tag) {
  if (const CTndVariant* category = MemberPointer(tag, "gameTypeCategory")) m_category = category->ToString();
  if (const CTndVariant* dynamic = MemberPointer(tag, "dynamicGameTypeCategory")) m_dynamicCategory = dynamic->ToBool();
  if (!m_dynamicCategory) return;
  m_categoryListeners = ArrayOf(MemberPointer(tag, "dynamicGameTypeCategoryMessageListeners"));
  if (const CTndVariant* request = MemberPointer(tag, "msgIdRequestCurrentGameCategory"))
    m_requestMessageId = ClampedInt32(IntegerOf(*request));
  if (const CTndVariant* response = MemberPointer(tag, "msgIdResponseCurrentGameCategory"))
    m_responseMessageId = ClampedInt32(IntegerOf(*response));
  m_categoriesByResponse = ArrayOf(MemberPointer(tag, "gameTypeCategoryByResponseMsg"));
}

bool CTndPokerLobbyPromoBannersCarousel::RebuildBannerList() {
  if (m_context.service == nullptr) return false;
  std::vector<SPromoBannerEntry> entries;
  m_context.service->GetBanners(m_category, m_includeNonCategorized, entries);
  std::vector<SBannerPageRecord> list;
  for (const SPromoBannerEntry& entry : entries) {
    for (size_t i = 0; i < m_supportedBanners.size(); ++i) {
      const CTndVariant& supported = *m_supportedBanners[i];
      const CTndVariant* type = MemberPointer(supported, "bannerType");
      if (type == nullptr || IntegerOf(*type) != entry.type) continue;
      SBannerPageRecord record;
      record.supportedIndex = static_cast<int32_t>(i);
      record.bannerType = entry.type;
      if (const CTndVariant* creation = MemberPointer(supported, "pageCreationData"))
        record.pageCreationData = *creation;
      record.bannerData = entry.data;
      record.bannerId = entry.name;
      list.push_back(std::move(record));
    }
  }
  // A banner that lists its own type hides itself: the rule counts every record.
  const auto hidden = [&list](const SBannerPageRecord& record) {
    const std::vector<TndVariantPtr> hiding =
        ArrayOf(MemberPointer(record.pageCreationData, "bannerListForHidingBanner"));
    return std::any_of(list.begin(), list.end(), [&hiding](const SBannerPageRecord& other) {
      return std::any_of(hiding.begin(), hiding.end(),
                         [&other](const TndVariantPtr& type) { return IntegerOf(*type) == other.bannerType; });
    });
  };
  for (size_t i = 0; i < list.size();) {
    if (hidden(list[i])) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  const CTndStageLock lock(m_stage);
  const bool changed =
      list.size() != m_banners.size() ||
      !std::equal(list.begin(), list.end(), m_banners.begin(),
                  [](const SBannerPageRecord& a, const SBannerPageRecord& b) { return a.bannerId == b.bannerId; });
  if (!changed) return false;
  HideAllPages();
  m_banners = std::move(list);
  return true;
}

bool CTndPokerLobbyPromoBannersCarousel::RefreshBanners() {
  if (!RebuildBannerList()) return false;
  if (m_current != nullptr && m_current->pageSwitch != nullptr) {
    const int32_t remembered = m_currentIndex;
    m_currentIndex = -1;
    // Re-attaching makes the switch read the new page count.
    SetAdapterAttached(false);
    SetAdapterAttached(true);
    SelectPage(remembered < 0 ? 0 : remembered);
    SetRootVisible(!m_banners.empty());
  }
  UpdatePageIndicator();
  return true;
}

void CTndPokerLobbyPromoBannersCarousel::UpdatePageIndicator() {
  if (m_current == nullptr || m_current->indicator == nullptr) return;
  const bool several = m_banners.size() >= 2;
  if (several) {
    m_current->indicator->SetCount(static_cast<int32_t>(m_banners.size()));
    if (m_currentIndex >= 0) m_current->indicator->SetSelected(m_currentIndex);
  }
  m_current->indicator->SetVisible(several);
}

void CTndPokerLobbyPromoBannersCarousel::HideAllPages() {
  for (auto& [type, cached] : m_pageCache) {
    for (const auto& page : cached.pages) page->Show(false);
  }
}

void CTndPokerLobbyPromoBannersCarousel::SelectPage(int32_t index) {
  if (!m_shown && m_currentIndex != -1) return;
  if (index < 0 || static_cast<size_t>(index) >= m_banners.size()) return;
  if (m_current != nullptr && m_current->pageSwitch != nullptr) m_current->pageSwitch->SetCurrentPage(index);
}

libvint::IDisplayObject* CTndPokerLobbyPromoBannersCarousel::PageParent() const {
  if (m_current == nullptr) return nullptr;
  if (m_current->pageSwitch != nullptr) return m_current->pageSwitch;
  return m_current->root;
}

void CTndPokerLobbyPromoBannersCarousel::SetAdapterAttached(bool attached) {
  if (m_current == nullptr || m_current->pageSwitch == nullptr) return;
  m_current->pageSwitch->SetAdapter(attached ? m_adapter : nullptr);
}

void CTndPokerLobbyPromoBannersCarousel::SetRootVisible(bool visible) {
  if (HasRootObject()) m_current->root->SetVisible(visible);
}

void CTndPokerLobbyPromoBannersCarousel::SetTimer(int64_t delayMs) {
  if (HasRootObject()) m_current->root->SetTimer(static_cast<int32_t>(delayMs), true);
}

std::shared_ptr<ITndPokerLobbyPromoBannerPage> CTndPokerLobbyPromoBannersCarousel::CreateBannerPage(
    const SBannerPageRecord& record) {
  const auto& creators = TndGetPromoBannerPageCreators();
  const auto creator = creators.find(record.bannerType);
  if (creator == creators.end() || !creator->second) return nullptr;
  std::shared_ptr<ITndPokerLobbyPromoBannerPage> page = creator->second();
  libvint::IDisplayObject* parent = PageParent();
  if (!page || parent == nullptr) return nullptr;
  page->SetPageData(record.pageCreationData);
  page->SetParentObject(parent);
  if (!page->Create(parent->GetSharedPtr(), m_definitions)) return nullptr;
  return page;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerLobbyPromoBannersCarousel::GetPage(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_banners.size()) return nullptr;
  const SBannerPageRecord& record = m_banners[static_cast<size_t>(index)];
  SCachedPages& cached = m_pageCache[record.bannerType];
  const auto find = [&cached](const auto& fits) -> int32_t {
    for (size_t i = 0; i < cached.boundIndexes.size(); ++i) {
      if (fits(cached.boundIndexes[i])) return static_cast<int32_t>(i);
    }
    return -1;
  };
  int32_t slot = find([index](int32_t bound) { return bound == index; });
  if (slot < 0 && m_currentIndex >= 0) slot = find([this](int32_t bound) { return bound != m_currentIndex; });
  if (slot < 0) slot = find([](int32_t bound) { return bound == -1; });
  std::shared_ptr<ITndPokerLobbyPromoBannerPage> page;
  if (slot >= 0) {
    cached.boundIndexes[static_cast<size_t>(slot)] = index;
    page = cached.pages[static_cast<size_t>(slot)];
  } else {
    page = CreateBannerPage(record);
    if (!page) return nullptr;
    cached.pages.push_back(page);
    cached.boundIndexes.push_back(index);
  }
  CTndVariant showData = record.bannerData;
  if (showData.GetType() != CTndVariant::TYPE_MAP) showData.SetType(CTndVariant::TYPE_MAP, true);
  CTndVariant parentData;
  parentData.SetKey("gameTypeCategory", m_category);
  showData.SetKey("__parentData__", std::move(parentData));
  page->SetParentObject(PageParent());
  page->SetPageShowData(showData);
  page->Show(true);
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(page->GetRootObject());
}

void CTndPokerLobbyPromoBannersCarousel::ReleasePage(int32_t index) {
  if (m_orientationChangePending) return;
  if (index < 0 || static_cast<size_t>(index) >= m_banners.size()) return;
  const auto cached = m_pageCache.find(m_banners[static_cast<size_t>(index)].bannerType);
  if (cached == m_pageCache.end()) return;
  const auto& bound = cached->second.boundIndexes;
  const auto slot = std::find(bound.begin(), bound.end(), index);
  if (slot == bound.end()) return;
  cached->second.pages[static_cast<size_t>(slot - bound.begin())]->Show(false);
}

void CTndPokerLobbyPromoBannersCarousel::PostCategoryRequest() {
  if (!m_dynamicCategory || m_requestMessageId <= 0 || m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(static_cast<uint32_t>(m_requestMessageId), CTndVariant());
}

bool CTndPokerLobbyPromoBannersCarousel::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (!show) {
    SetAdapterAttached(false);
    m_currentIndex = -1;
    HideAllPages();
    // Ticks are not handled while hidden: no need to wake for them.
    if (HasRootObject()) m_current->root->SetTimer(0, false);
    // Its page indicator would otherwise stay over the owner's next page.
    SetRootVisible(false);
    m_shown = false;
    return true;
  }
  BindStageObjects(m_stage);
  RebuildBannerList();
  m_currentIndex = -1;
  SetAdapterAttached(true);
  SelectPage(0);
  UpdatePageIndicator();
  PostCategoryRequest();
  SetRootVisible(!m_banners.empty());
  if (m_banners.empty() && HasRootObject()) m_current->root->SetTimer(0, false);
  m_shown = true;
  RefreshBanners();
  return true;
}

void CTndPokerLobbyPromoBannersCarousel::SetOrientation(int32_t orientation, int32_t) {
  m_orientationChangePending = true;
  for (auto& [type, cached] : m_pageCache) {
    for (const auto& page : cached.pages) page->SetOrientation(orientation);
  }
  if (!m_shown || !HasRootObject()) return;
  const CTndStageLock lock(m_stage);
  m_current->root->SetTimer(0, false);
  m_current->root->SetVisible(false);
  SetAdapterAttached(false);
}

void CTndPokerLobbyPromoBannersCarousel::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && m_stage != nullptr) {
    const CTndStageLock lock(m_stage);
    BindStageObjects(m_stage);
    for (auto& [type, cached] : m_pageCache) {
      for (const auto& page : cached.pages) {
        page->SetParentObject(PageParent());
        page->Resize(orientation, stage);
      }
    }
    SetAdapterAttached(true);
    const int32_t remembered = m_currentIndex;
    m_currentIndex = -1;
    if (remembered >= 0) SelectPage(remembered);
    SetRootVisible(!m_banners.empty());
    UpdatePageIndicator();
    PostCategoryRequest();
  } else {
    for (auto& [type, cached] : m_pageCache) {
      for (const auto& page : cached.pages) {
        page->SetParentObject(nullptr);
        page->Resize(orientation, stage);
      }
    }
  }
  m_orientationChangePending = false;
}

bool CTndPokerLobbyPromoBannersCarousel::HandleFromStageObjects(libvint::IDisplayObject* sender, uint32_t id,
                                                                const CTndVariant& data) {
  if (id == libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED && sender == m_current->indicator &&
      m_current->indicator != nullptr) {
    const CTndStageLock lock(m_stage);
    SelectPage(m_current->indicator->GetSelected());
    return true;
  }
  if (id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED && sender == m_current->pageSwitch &&
      m_current->pageSwitch != nullptr) {
    const CTndStageLock lock(m_stage);
    m_currentIndex = data.ToInt32();
    if (m_current->indicator != nullptr && m_currentIndex >= 0) m_current->indicator->SetSelected(m_currentIndex);
    // Every change, by hand or by the timer, restarts the full delay.
    SetTimer(m_switchDelayMs);
    return true;
  }
  if (id == kWmTimer && sender == m_current->root && m_current->root != nullptr) {
    const CTndStageLock lock(m_stage);
    const int32_t next = m_currentIndex + 1;
    SelectPage(static_cast<size_t>(next) < m_banners.size() ? next : 0);
  }
  return false;
}

void CTndPokerLobbyPromoBannersCarousel::HandleDynamicCategory(uint32_t id, const CTndVariant& data) {
  const TTndString<char> before = m_category;
  bool matched = false;
  if (m_responseMessageId != 0 && id == static_cast<uint32_t>(m_responseMessageId)) {
    if (m_categoriesByResponse.empty()) return;
    const int64_t index = IntegerOf(data);
    m_category.clear();
    if (index >= 0 && static_cast<size_t>(index) < m_categoriesByResponse.size() &&
        m_categoriesByResponse[static_cast<size_t>(index)]->GetType() == CTndVariant::TYPE_STRING) {
      m_category = m_categoriesByResponse[static_cast<size_t>(index)]->GetStringRef();
    }
    matched = true;
  } else {
    for (const TndVariantPtr& listener : m_categoryListeners) {
      const std::vector<TndVariantPtr> entry = ArrayOf(listener.get());
      if (entry.size() != 2) continue;
      const std::vector<TndVariantPtr> ids = ArrayOf(entry[0].get());
      if (ids.empty() && entry[0]->GetType() != CTndVariant::TYPE_VECTOR) continue;
      if (std::none_of(ids.begin(), ids.end(), [id](const TndVariantPtr& v) { return IntegerOf(*v) == id; })) continue;
      m_category = entry[1]->GetType() == CTndVariant::TYPE_STRING ? entry[1]->GetStringRef() : TTndString<char>();
      matched = true;
      break;
    }
  }
  if (!matched) return;
  const CTndStageLock lock(m_stage);
  RefreshBanners();
  if (m_category == before || m_current == nullptr || m_current->pageSwitch == nullptr) return;
  m_current->pageSwitch->PostMessage(VRM_TNDPOKERLIB_PROMO_BANNER_CAROUSEL_PAGE, CTndVariant(m_category));
}

bool CTndPokerLobbyPromoBannersCarousel::HandToPages(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  // The render thread's page switch shows and releases the pages under the
  // stage's lock.
  const CTndStageLock lock(m_stage);
  for (auto& [type, cached] : m_pageCache) {
    for (const auto& page : cached.pages) {
      if (page->OnMessage(sender, id, data) == 0) return true;
    }
  }
  return false;
}

int32_t CTndPokerLobbyPromoBannersCarousel::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant& data) {
  if (m_shown && sender != nullptr && m_current != nullptr) {
    if (HandleFromStageObjects(sender, id, data)) return 0;
    if (m_dynamicCategory) HandleDynamicCategory(id, data);
  }
  if (m_shown && sender == nullptr && id == VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED) {
    const CTndStageLock lock(m_stage);
    RefreshBanners();
  }
  if (HandToPages(sender, id, data)) return 0;
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    const CTndStageLock lock(m_stage);
    SetAdapterAttached(false);
    m_banners.clear();
  }
  return -1;
}

}  // namespace tndpokerlib
