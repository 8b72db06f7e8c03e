#include "tndpokerlib/promotions/views/combined_promotions_view.h"

#include <algorithm>
#include <utility>

#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/progress_page_indicator.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"
#include "tndpokerlib/promotions/views/ipromotion_pages_view.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kHandCursor = 3;
constexpr const char* kConfigKey = "defCombinedPromoViewConfig";
constexpr const char* kMissionsPrefix = "missions";

template <class T>
T* Find(libvint::IStage* stage, const TTndString<char>& prefix, const char* suffix) {
  return dynamic_cast<T*>(TndFindStageChild(stage, prefix, suffix));
}

bool IsFilled(const CTndVariant& value) {
  const auto type = value.GetType();
  return (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && value.Count() > 0;
}

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

libvint::IVintaroPageControl* PageControlOf(libvint::CDisplayObject* object) {
  return dynamic_cast<libvint::IVintaroPageControl*>(object);
}

bool IsMissionsId(const std::string& id) { return id.compare(0, 8, kMissionsPrefix) == 0; }

CCombinedPromotionsView::SBannerTextures ServiceBannerTextures() {
  CCombinedPromotionsView::SBannerTextures textures;
  textures.request = [](const TTndString<char>& id, const CTndVariant& entry, const TTndTexturesListener& listener,
                        uint64_t& key) -> std::shared_ptr<libvint::ITexture> {
    CTndPokerTextureServices* service = nullptr;
    if (!TndQueryPokerService(kTndPokerTextureServicesGuid, &service) || service == nullptr) return nullptr;
    std::shared_ptr<libvint::ITexture> texture;
    service->RequestUserTexture(texture, id, entry, listener, key);
    return texture;
  };
  textures.cancel = [](uint64_t key) {
    CTndPokerTextureServices* service = nullptr;
    if (TndQueryPokerService(kTndPokerTextureServicesGuid, &service) && service != nullptr) {
      service->CancelRequest(key, false);
    }
  };
  return textures;
}

// The lowest edge of what `object` shows, in its own frame: its box, or a
// shown descendant reaching below it. A scroll layout counts as its box: it
// scrolls what it cannot show.
int32_t ContentBottom(const libvint::CDisplayObject& object) {
  int32_t bottom = object.GetHeight();
  if (dynamic_cast<const libvint::CScrollLayout*>(&object) != nullptr) return bottom;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i) {
    const libvint::CDisplayObject* child = object.GetChildObjectAt(i);
    if (child != nullptr && child->IsVisible()) bottom = std::max(bottom, child->GetY() + ContentBottom(*child));
  }
  return bottom;
}

}  // namespace

CCombinedPromotionsView::CCombinedPromotionsView(IPromotionsHelperService* hub)
    : m_hub(hub), m_bannerTextures(ServiceBannerTextures()), m_relay(std::make_shared<SBannerRelay>()) {
  if (m_hub == nullptr) TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
}

CCombinedPromotionsView::~CCombinedPromotionsView() {
  {
    const std::lock_guard relay(m_relay->mutex);
    m_relay->stage = nullptr;
  }
  const std::lock_guard lock(m_mutex);
  m_currentPage = nullptr;
  if (m_currentBannerPage != nullptr) m_currentBannerPage->Show(false);
  m_currentBannerPage = nullptr;
  m_bannerPages.clear();
  m_pages.clear();
  m_missionsPage.reset();
  if (m_bannerRequest > 0 && m_bannerTextures.cancel) m_bannerTextures.cancel(m_bannerRequest);
}

void CCombinedPromotionsView::SetItemsFilter(const SPromotionTableFilter* filter) {
  m_hasFilter = filter != nullptr;
  m_filter = filter != nullptr ? *filter : SPromotionTableFilter();
}

bool CCombinedPromotionsView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                     const CTndVariant& definitions) {
  if (!root || m_hub == nullptr || root->GetName().empty() || root->GetStage() == nullptr) return false;
  m_definitions = definitions;
  m_params = &m_definitions;
  m_prefix = root->GetName();
  m_stage = root->GetStage();
  if (!LoadConfig(kConfigKey)) {
    m_params = nullptr;
    m_stage = nullptr;
    return false;
  }
  const std::lock_guard relay(m_relay->mutex);
  m_relay->stage = m_stage;
  return true;
}

bool CCombinedPromotionsView::LoadConfig(const char* key) {
  const CTndVariant* configuration = TndFindKey(*m_params, key);
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  if (!CreateTabDataProvider(StringOf(TndFindKey(*configuration, "dataProviderDataPrefix")), m_params)) return false;
  m_leaderboardsId = StringOf(TndFindKey(*configuration, "providerLeaderboardsId"));
  m_defaultBanner = TndFindKey(*configuration, "defaultBanner");
  const CTndVariant* defaults = TndFindKey(*configuration, "customButtonInHeaderDefaultProperties");
  if (defaults != nullptr && defaults->GetType() == CTndVariant::TYPE_VECTOR && defaults->Count() == 2 &&
      defaults->GetVector()[0]->GetType() == CTndVariant::TYPE_MAP &&
      defaults->GetVector()[1]->GetType() == CTndVariant::TYPE_MAP) {
    m_customButtonDefaults[0] = defaults->GetVector()[0].get();
    m_customButtonDefaults[1] = defaults->GetVector()[1].get();
  }
  TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_theme);
  // Completions come on the texture service's thread: only a message goes
  // back to the view's window, which redraws the banner on its own thread.
  std::weak_ptr<SBannerRelay> relay = m_relay;
  m_bannerCallback = std::make_shared<std::function<void(const TTndTextureList&)>>([relay](const TTndTextureList&) {
    const auto alive = relay.lock();
    if (!alive) return;
    const std::lock_guard lock(alive->mutex);
    TndPostPromotionThroughStage(alive->stage, VRM_TNDPOKERLIB_PROMOTIONS_VIEW_BANNER_TEXTURES_READY, CTndVariant());
  });
  return LoadCustomConfig(*configuration);
}

bool CCombinedPromotionsView::LoadCustomConfig(const CTndVariant&) { return true; }

bool CCombinedPromotionsView::CreateTabDataProvider(const TTndString<char>& prefix, const CTndVariant* params) {
  if (prefix.empty() || params == nullptr || m_tabs) return false;
  auto provider = std::make_shared<CCombinedPromotionsViewTabCtrlDataProvider>(m_hub);
  if (!provider->Init(prefix, params)) return false;
  m_tabs = std::move(provider);
  return true;
}

CCombinedPromotionsView::SLayout* CCombinedPromotionsView::GetStageLayout(libvint::IStage* stage, int32_t) {
  if (stage == nullptr) return nullptr;
  return &m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.root = TndFindStageChild(stage, m_prefix, "");
    if (layout.root != nullptr) FindLayoutObjects(stage, layout);
    return layout.root != nullptr;
  });
}

void CCombinedPromotionsView::FindLayoutObjects(libvint::IStage* stage, SLayout& layout) {
  layout.outerQuad = TndFindStageChild(stage, m_prefix, "OuterQuad");
  layout.closeButton = TndFindStageChild(stage, m_prefix, "ButtonClose");
  layout.tabs = Find<CPromoViewTabControl>(stage, m_prefix, "TabCtrl");
  layout.excludedText = TndFindStageChild(stage, m_prefix, "ExcludedFromPromotionsText");
  layout.pagesLayout = TndFindStageChild(stage, m_prefix, "ContainerPagesLayout");
  layout.title = Find<libvint::CTextField>(stage, m_prefix, "PromotionTitleText");
  layout.subtitle = Find<libvint::CTextField>(stage, m_prefix, "PromotionSubTitleText");
  layout.bannerImage = Find<libvint::CImage>(stage, m_prefix, "BannerImage");
  layout.bannerContainer = TndFindStageChild(stage, m_prefix, "BannerContainer");
  if (layout.bannerContainer == nullptr) layout.bannerContainer = layout.bannerImage;
  layout.contextSelector = TndFindStageChild(stage, m_prefix, "ContextViewSelector");
  layout.contextIndicator = TndFindStageChild(stage, m_prefix, "ContextViewIndicator");
  layout.pagesContainer = TndFindStageChild(stage, m_prefix, "PagesContainer");
  layout.pageIndicator = TndFindStageChild(stage, m_prefix, "PageIndicator");
  if (PageControlOf(layout.pageIndicator) == nullptr) layout.pageIndicator = nullptr;
  layout.progressIndicator = Find<CProgressPageIndicator>(stage, m_prefix, "ProgressPageIndicator");
  layout.nextButton = TndFindStageChild(stage, m_prefix, "ButtonNextDetailsPage");
  layout.customButton = TndFindStageChild(stage, m_prefix, "ButtonCustomPromoPage");
  if (layout.customButton != nullptr) {
    layout.customButtonLabel =
        static_cast<libvint::ITextField*>(layout.customButton->QueryKind(libvint::kQueryKindTextField));
  }
  layout.optInButton = TndFindStageChild(stage, m_prefix, "ButtonOptIn");
  layout.disabledCover = TndFindStageChild(stage, m_prefix, "PagesDisabledCover");
}

std::shared_ptr<libvint::IDisplayObject> CCombinedPromotionsView::GetRootObject() {
  SLayout* layout = m_layouts.Current();
  return layout != nullptr && layout->root != nullptr ? layout->root->GetSharedPtr() : nullptr;
}

// Every cached page once: the missions page, cached under several ids, last.
template <class TStep>
void CCombinedPromotionsView::ForEachPage(TStep step) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [key, page] : m_pages) {
    if (page != m_missionsPage) step(*page);
  }
  if (m_missionsPage) step(*m_missionsPage);
}

bool CCombinedPromotionsView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    SLayout* layout = nullptr;
    if (show) {
      m_bannerFolded = false;
      ListenToLayout(m_stage);
      layout = GetStageLayout(m_stage, DeviceOrientation());
      UpdateExclusion();
      ShowExclusion();
      if (!m_excluded) RestoreTabs(DeviceOrientation(), true);
    } else {
      layout = m_layouts.Current();
      m_layoutListener.reset();
      m_resizeListener.reset();
      m_pending.clear();
      if (layout != nullptr && layout->tabs != nullptr) layout->tabs->SetDataProvider(nullptr);
      if (m_currentPage != nullptr) m_currentPage->Show(false);
      m_currentPage = nullptr;
      if (layout != nullptr) {
        TndSetShown(layout->optInButton, false);
        TndSetShown(layout->disabledCover, false);
        if (layout->bannerImage != nullptr) layout->bannerImage->SetTexture(nullptr);
      }
      if (m_bannerRequest > 0 && m_bannerTextures.cancel) m_bannerTextures.cancel(m_bannerRequest);
      m_bannerRequest = 0;
      ForgetBannerPage();
      ForEachPage([](IPromotionPagesView& page) { page.OnViewHidden(); });
    }
    if (layout != nullptr) TndSetShown(layout->root, show);
    m_shown = show;
  }
  PostShown(show);
  return true;
}

void CCombinedPromotionsView::PostShown(bool shown) {
  TndPostPromotionThroughStage(
      m_stage, shown ? VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL : VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL,
      CTndVariant());
  TndPostPromotionToEveryWindow(shown ? VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN : VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN,
                                CTndVariant());
}

// The strip gets the provider back and selects `m_currentItemId` (or the
// saved index); the page follows when the strip announces it (4097).
void CCombinedPromotionsView::RestoreTabs(int32_t orientation, bool selectCurrent) {
  SLayout* layout = m_layouts.Current();
  if (layout != nullptr) {
    TndSetShown(layout->excludedText, false);
    TndSetShown(layout->pagesLayout, true);
  }
  if (!m_tabs) return;
  m_tabs->SetFilter(m_hasFilter ? &m_filter : nullptr);
  if (!m_tabs->SetOrientation(orientation)) m_tabs->Refresh();
  if (layout == nullptr || layout->tabs == nullptr) return;
  layout->tabs->SetDataProvider(m_tabs);
  if (selectCurrent) layout->tabs->SetSelection(m_tabs->IndexOf(m_currentItemId));
}

void CCombinedPromotionsView::UpdateExclusion() {
  m_excluded = m_hub != nullptr && m_hub->GetOptInState(TTndString<char>()) == kPromotionOptedOutOfBonuses;
}

void CCombinedPromotionsView::ShowExclusion() {
  SLayout* layout = m_layouts.Current();
  if (layout == nullptr) return;
  TndSetShown(layout->excludedText, m_excluded);
  TndSetShown(layout->pagesLayout, !m_excluded);
}

std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::CreatePage(IPromotionProviderItem* item,
                                                                         const CTndVariant* params) {
  TTndString<char> itemId;
  if (item == nullptr || !item->GetId(itemId)) return nullptr;
  const std::string key = itemId.c_str();
  const std::lock_guard lock(m_mutex);
  if (const auto cached = m_pages.find(key); cached != m_pages.end()) return cached->second;
  const STndPromotionPageCreators& creators = TndGetPromotionPageCreators();
  std::shared_ptr<IPromotionPagesView> page;
  bool missions = false;
  if (const auto creator = creators.byId.find(key); creator != creators.byId.end() && creator->second) {
    page = creator->second();
  } else if (IsMissionsId(key) && creators.missions) {
    missions = true;
    if (!m_missionsPage) {
      page = creators.missions();
    } else {
      m_pages[key] = m_missionsPage;
      return m_missionsPage;
    }
  } else {
    page = CreateCustomPage(key.c_str(), item);
  }
  SLayout* layout = m_layouts.Current();
  libvint::CDisplayObject* container = layout != nullptr ? layout->pagesContainer : nullptr;
  const std::shared_ptr<libvint::IDisplayObject> parent = container != nullptr ? container->GetSharedPtr() : nullptr;
  if (!page || !page->Create(item, parent, params)) return nullptr;
  if (missions) m_missionsPage = page;
  m_pages[key] = page;
  return page;
}

std::shared_ptr<IPromotionPagesView> CCombinedPromotionsView::CreateCustomPage(const char*, IPromotionProviderItem*) {
  return nullptr;
}

bool CCombinedPromotionsView::HasCachedPage(const std::string& itemId) {
  const std::lock_guard lock(m_mutex);
  return m_pages.count(itemId) != 0;
}

void CCombinedPromotionsView::QueuePendingMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_pending.size() >= kMaxPendingMessages) m_pending.pop_front();
  SPendingMessage message;
  if (sender != nullptr) message.sender = sender->GetSharedPtr();
  message.id = id;
  message.data = data;
  m_pending.push_back(std::move(message));
}

void CCombinedPromotionsView::SelectItem(IPromotionProviderItem* item) {
  const CTndStageLock lock(m_stage);
  if (item != nullptr) item->GetId(m_currentItemId);
  const std::shared_ptr<IPromotionPagesView> page = CreatePage(item, m_params);
  if (page) {
    page->SelectItem(item);
    page->Show(true);
    while (!m_pending.empty()) {
      SPendingMessage message = std::move(m_pending.front());
      m_pending.pop_front();
      const std::shared_ptr<libvint::IDisplayObject> sender = message.sender.lock();
      page->OnMessage(sender.get(), message.id, message.data);
    }
  }
  if (SLayout* layout = m_layouts.Current(); layout != nullptr && item != nullptr) {
    TTndString<char> title;
    item->GetTitle(title);
    TndSetFieldText(layout->title, title);
    TTndString<char> subtitle;
    const bool hasSubtitle = item->GetSubTitle(subtitle);
    TndSetFieldText(layout->subtitle, subtitle);
    TndSetShown(layout->subtitle, hasSubtitle);
    UpdateOptInButton(item);
  }
  IPromotionPagesView* previous = m_currentPage;
  m_currentPage = page.get();
  if (previous != nullptr && previous != m_currentPage) previous->Show(false);
  UpdatePageControls();
  UpdateBanner();
}

void CCombinedPromotionsView::UpdatePageControls() {
  SLayout* layout = m_layouts.Current();
  if (layout == nullptr) return;
  IPromotionPagesView* page = m_currentPage;
  if (page == nullptr) {
    TndSetShown(layout->customButton, false);
    if (layout->contextSelector != nullptr) {
      layout->contextSelector->SetTouchable(false);
      layout->contextSelector->SetCursor(kArrowCursor);
    }
    TndSetShown(layout->contextIndicator, false);
    return;
  }
  const bool selectorActive = page->HasContextPage() && !page->IsContextPageShown();
  if (layout->contextSelector != nullptr) {
    layout->contextSelector->SetTouchable(selectorActive);
    layout->contextSelector->SetCursor(selectorActive ? kHandCursor : kArrowCursor);
  }
  TndSetShown(layout->contextIndicator, selectorActive);
  const int32_t count = page->GetSubPageCount();
  const bool progress = page->UsesProgressIndicator();
  if (libvint::IVintaroPageControl* dots = PageControlOf(layout->pageIndicator)) {
    const bool showDots = !progress && count > 1;
    if (showDots) {
      dots->SetCount(count);
      dots->SetSelected(page->GetCurrentSubPage());
    }
    TndSetShown(layout->pageIndicator, showDots);
  }
  if (layout->progressIndicator != nullptr) {
    const bool showProgress = progress && count > 1;
    if (showProgress) {
      layout->progressIndicator->SetPageCount(count);
      layout->progressIndicator->SetCurrentPage(page->GetCurrentSubPage());
      layout->progressIndicator->SetProgress(page->GetProgressIndex());
      std::vector<TTndString<char>> labels;
      if (page->GetProgressLabels(labels)) layout->progressIndicator->SetItemTexts(labels);
    }
    TndSetShown(layout->progressIndicator, showProgress);
  }
  TndSetShown(layout->nextButton, count > 1);
  const bool custom = count <= 1 && page->GetCustomButtonMessage() > 0;
  if (custom) {
    if (layout->customButtonLabel != nullptr) layout->customButtonLabel->SetText(page->GetCustomButtonText());
    ApplyCustomButtonProperties(page->GetCustomButtonProperties());
  }
  TndSetShown(layout->customButton, custom);
}

void CCombinedPromotionsView::ApplyCustomButtonProperties(const CTndVariant& properties) {
  SLayout* layout = m_layouts.Current();
  if (layout == nullptr || layout->customButton == nullptr) return;
  libvint::CDisplayObject* button = layout->customButton;
  if (IsFilled(properties)) {
    button->LoadDefinition(properties);
    m_customButtonDefaultsApplied = false;
  } else {
    const CTndVariant* defaults = m_customButtonDefaults[DeviceOrientation() == 2 ? 1 : 0];
    if (m_customButtonDefaultsApplied || defaults == nullptr) return;
    button->LoadDefinition(*defaults);
    m_customButtonDefaultsApplied = true;
  }
  button->SetSelected(button->IsSelected());
}

void CCombinedPromotionsView::UpdateOptInButton(IPromotionProviderItem* item) {
  SLayout* layout = m_layouts.Current();
  if (layout == nullptr) return;
  if (item == nullptr) {
    if (layout->tabs == nullptr || !m_tabs) return;
    item = m_tabs->GetItem(layout->tabs->GetSelection());
    if (item == nullptr) return;
  }
  TndSetShown(layout->optInButton, item->CanOptIn(TTndString<char>(), false));
}

bool CCombinedPromotionsView::ChooseBanner(CTndVariant& banner) {
  if (m_currentPage != nullptr) {
    CTndVariant fromPage;
    if (m_currentPage->GetBannerTextures(fromPage) && IsFilled(fromPage)) {
      banner = fromPage;
      return true;
    }
  }
  CTndVariant* themed = nullptr;
  if (m_theme != nullptr && m_theme->GetActiveThemeProperty("combinedPromotionsViewData", &themed) &&
      themed != nullptr && themed->GetType() == CTndVariant::TYPE_MAP) {
    if (const CTndVariant* textures = TndFindKey(*themed, "cpViewBannerTextures")) {
      banner = *textures;
      return true;
    }
  }
  if (m_defaultBanner == nullptr) return false;
  banner = *m_defaultBanner;
  return true;
}

void CCombinedPromotionsView::UpdateBanner() {
  SLayout* layout = m_layouts.Current();
  if (layout == nullptr || layout->bannerImage == nullptr || layout->bannerContainer == nullptr) return;
  CTndVariant banner;
  if (ChooseBanner(banner)) {
    if (banner.GetType() == CTndVariant::TYPE_VECTOR) ShowBannerList(banner);
    if (banner.GetType() == CTndVariant::TYPE_MAP) ShowBannerRecord(banner);
  }
  TndSetShown(layout->bannerContainer, !m_bannerFolded);
}

void CCombinedPromotionsView::ListenToLayout(libvint::IStage* stage) {
  auto* stageObject = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (stageObject == nullptr) return;
  m_layoutListener =
      libvint::CEventListener::Create("stagelayoutrecalculated", [this](libvint::IEvent*) { OnLayoutPass(); });
  m_resizeListener =
      libvint::CEventListener::Create("resize", [this, stage](libvint::IEvent*) { OnStageResized(stage); });
  stageObject->AddEventListener(m_layoutListener);
  stageObject->AddEventListener(m_resizeListener);
}

void CCombinedPromotionsView::OnLayoutPass() {
  SLayout* layout = m_layouts.Current();
  if (!m_shown || m_bannerFolded || layout == nullptr || layout->bannerContainer == nullptr ||
      layout->pagesContainer == nullptr || !layout->bannerContainer->IsVisible() ||
      layout->bannerContainer->GetHeight() <= 0) {
    return;
  }
  if (ContentBottom(*layout->pagesContainer) <= layout->pagesContainer->GetHeight()) return;
  // Hidden, it takes no room: the next pass gives it to the page.
  m_bannerFolded = true;
  TndSetShown(layout->bannerContainer, false);
}

void CCombinedPromotionsView::OnStageResized(libvint::IStage* stage) {
  const CTndStageLock lock(stage);
  if (!m_bannerFolded) return;
  m_bannerFolded = false;
  SLayout* layout = m_layouts.Current();
  if (m_shown && layout != nullptr) TndSetShown(layout->bannerContainer, true);
}

void CCombinedPromotionsView::ShowBannerList(const CTndVariant& list) {
  SLayout* layout = m_layouts.Current();
  const TndVariantVector& entries = list.GetVector();
  if (entries.empty()) return;
  const size_t index = static_cast<size_t>(DeviceOrientation() - 1);
  const CTndVariant& entry = *entries[index < entries.size() ? index : 0];
  const CTndVariant* id = TndFindKey(entry, "id");
  if (id != nullptr && m_bannerTextures.request) {
    std::shared_ptr<libvint::ITexture> texture =
        m_bannerTextures.request(id->ToString(), entry, m_bannerCallback, m_bannerRequest);
    layout->bannerImage->SetTexture(texture);
  }
  TndSetShown(layout->bannerImage, true);
  ForgetBannerPage();
}

void CCombinedPromotionsView::ShowBannerRecord(const CTndVariant& record) {
  SLayout* layout = m_layouts.Current();
  ForgetBannerPage();
  const CTndVariant* bannerId = TndFindKey(record, "bannerId");
  const int32_t id = bannerId != nullptr ? bannerId->ToInt32() : 0;
  if (id <= 0) return;
  const std::shared_ptr<libvint::IDisplayObject> container = layout->bannerContainer->GetSharedPtr();
  const std::lock_guard lock(m_mutex);
  auto cached = m_bannerPages.find(id);
  const auto& creator = TndGetPromotionPageCreators().tokenWheelBannerPage;
  if (cached == m_bannerPages.end() && id == 1 && creator) {
    const CTndVariant* creation = TndFindKey(record, "pageCreationData");
    std::shared_ptr<ITndAppCommonUIView> page = creator(creation != nullptr ? *creation : record, container);
    if (page && page->Create(container, *m_params)) cached = m_bannerPages.emplace(id, page).first;
  }
  if (cached == m_bannerPages.end()) return;
  cached->second->Show(true);
  m_currentBannerPage = cached->second.get();
  TndSetShown(layout->bannerImage, false);
}

void CCombinedPromotionsView::ForgetBannerPage() {
  if (m_currentBannerPage != nullptr) m_currentBannerPage->Show(false);
  m_currentBannerPage = nullptr;
}

void CCombinedPromotionsView::Close(bool) { Show(false); }

int32_t CCombinedPromotionsView::OnCloseButton() {
  Close(true);
  return 0;
}

int32_t CCombinedPromotionsView::OnOuterQuadClick() {
  Close(true);
  return 0;
}

int32_t CCombinedPromotionsView::OnExcludedTextClick(libvint::IDisplayObject* sender) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  if (object != nullptr && object->GetTag().GetType() == CTndVariant::TYPE_MAP) {
    if (const CTndVariant* link = TndFindKey(object->GetTag(), "linkId")) TndOpenLink(StringOf(link), false);
  }
  Close(true);
  return 0;
}

void CCombinedPromotionsView::OnCloseRequest() { Close(false); }

void CCombinedPromotionsView::OnDisconnected() {
  if (m_shown) Close(false);
  m_currentItemId.clear();
}

void CCombinedPromotionsView::OpenItem(const TTndString<char>& id) {
  SLayout* layout = m_layouts.Current();
  if (m_shown && layout != nullptr) {
    if (layout->tabs != nullptr && m_tabs) {
      const CTndStageLock lock(m_stage);
      layout->tabs->SetSelection(m_tabs->IndexOf(id));
    }
    return;
  }
  m_currentItemId = id;
  Show(true);
}

int32_t CCombinedPromotionsView::OnClick(libvint::IDisplayObject* sender) {
  SLayout* layout = m_layouts.Current();
  if (TndIsSender(sender, layout->closeButton)) return OnCloseButton();
  if (TndIsSender(sender, layout->outerQuad)) return OnOuterQuadClick();
  if (TndIsSender(sender, layout->contextSelector)) {
    if (m_currentPage != nullptr && m_currentPage->HasContextPage()) m_currentPage->ShowContextPage();
    return 0;
  }
  if (TndIsSender(sender, layout->nextButton)) {
    OnNextButton();
    return 0;
  }
  if (TndIsSender(sender, layout->excludedText)) return OnExcludedTextClick(sender);
  if (TndIsSender(sender, layout->optInButton) && layout->tabs != nullptr && layout->optInButton->IsVisible()) {
    OnOptInClick();
    return 0;
  }
  if (TndIsSender(sender, layout->customButton)) {
    if (m_currentPage != nullptr && m_currentPage->GetCustomButtonMessage() > 0) {
      TndPostPromotionThroughStage(m_stage, static_cast<uint32_t>(m_currentPage->GetCustomButtonMessage()),
                                   m_currentPage->GetCustomButtonData());
    }
    return 0;
  }
  return -1;
}

void CCombinedPromotionsView::OnOptInClick() {
  SLayout* layout = m_layouts.Current();
  const int32_t index = layout->tabs->GetSelection();
  IPromotionProviderItem* item = index >= 0 && m_tabs ? m_tabs->GetItem(index) : nullptr;
  if (item != nullptr) item->OptIn(TTndString<char>());
  const CTndStageLock lock(m_stage);
  TndSetShown(layout->optInButton, false);
}

void CCombinedPromotionsView::OnNextButton() {
  SLayout* layout = m_layouts.Current();
  if (m_currentPage == nullptr) return;
  libvint::IVintaroPageControl* control = m_currentPage->UsesProgressIndicator()
                                              ? static_cast<libvint::IVintaroPageControl*>(layout->progressIndicator)
                                              : PageControlOf(layout->pageIndicator);
  if (control == nullptr) return;
  int32_t next = control->GetSelected() + 1;
  if (next >= control->GetCount()) next = 0;
  m_currentPage->ShowSubPage(next);
}

void CCombinedPromotionsView::OnPromotionsUpdated() {
  const CTndStageLock lock(m_stage);
  const bool wasExcluded = m_excluded;
  UpdateExclusion();
  ShowExclusion();
  SLayout* layout = m_layouts.Current();
  if (wasExcluded == m_excluded) {
    if (!m_excluded) UpdateOptInButton(nullptr);
    return;
  }
  if (m_excluded) {
    if (layout->tabs != nullptr) layout->tabs->SetDataProvider(nullptr);
    return;
  }
  RestoreTabs(DeviceOrientation(), true);
}

void CCombinedPromotionsView::OnStateChanged() {
  if (!m_tabs) return;
  const CTndStageLock lock(m_stage);
  m_tabs->Refresh();
  SLayout* layout = m_layouts.Current();
  int32_t index = layout->tabs != nullptr ? layout->tabs->GetSelection() : -1;
  if (index < 0) {
    index = 0;
    if (layout->tabs != nullptr) layout->tabs->SetSelection(0);
  }
  if (IPromotionProviderItem* item = m_tabs->GetItem(index)) SelectItem(item);
}

int32_t CCombinedPromotionsView::OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SLayout* layout = m_layouts.Current();
  const bool shown = m_shown && layout != nullptr;
  const bool withSender = sender != nullptr;
  if (id == kClick && shown && withSender) return OnClick(sender);
  if (id == libvint::CListView::kMessageItemSelected && shown && withSender && TndIsSender(sender, layout->tabs)) {
    const CTndVariant* selection = TndFindKey(data, "selection");
    const int32_t index = selection != nullptr ? selection->ToInt32() : -1;
    IPromotionProviderItem* item = index >= 0 && m_tabs ? m_tabs->GetItem(index) : nullptr;
    if (item != nullptr) {
      item->ClearAttention();
      SelectItem(item);
    }
    return 0;
  }
  if (id == libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED && shown && withSender &&
      (TndIsSender(sender, layout->pageIndicator) || TndIsSender(sender, layout->progressIndicator))) {
    if (m_currentPage != nullptr) m_currentPage->ShowSubPage(data.ToInt32());
    return 0;
  }
  if ((id == VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244 || id == VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED) && shown &&
      withSender) {
    const CTndStageLock lock(m_stage);
    UpdatePageControls();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PAGE_CHANGED && shown && withSender) {
    if (m_currentPage != nullptr) {
      const CTndStageLock lock(m_stage);
      ApplyCustomButtonProperties(m_currentPage->GetCustomButtonProperties());
    }
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_PROMOTIONS_VIEW_BANNER_TEXTURES_READY && shown && withSender) {
    const CTndStageLock lock(m_stage);
    UpdateBanner();
    return 0;
  }
  if (withSender) return -1;
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && shown) {
    if (m_currentPage != nullptr && m_currentPage->GetCustomButtonMessage() >= 1 &&
        layout->customButtonLabel != nullptr) {
      const CTndStageLock lock(m_stage);
      layout->customButtonLabel->SetText(m_currentPage->GetCustomButtonText());
    }
  } else if (id == VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED && shown && m_tabs) {
    const TTndString<char> itemId = data.GetType() == CTndVariant::TYPE_STRING ? data.GetStringRef() : "";
    const CTndStageLock lock(m_stage);
    if (IPromotionProviderItem* item = m_tabs->GetItem(m_tabs->IndexOf(itemId))) item->ClearAttention();
    m_tabs->Refresh();
  } else if ((id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED || id == VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED) && shown) {
    const CTndStageLock lock(m_stage);
    UpdateBanner();
  } else if (id == VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS && shown) {
    OnCloseRequest();
  } else if (id == VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED && shown && !m_excluded) {
    OnStateChanged();
  } else if (id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED && shown) {
    OnPromotionsUpdated();
  }
  return -1;
}

int32_t CCombinedPromotionsView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return -1;
  if (OnOwnMessage(sender, id, data) == 0) return 0;
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    OnDisconnected();
  } else if (id == VRM_TNDPOKERLIB_PROMOTIONS_LEADERBOARDS_SELECT && !m_leaderboardsId.empty()) {
    OpenItem(m_leaderboardsId);
  } else if (id == VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_2) {
    OpenItem(CCombinedPromotionsViewTabCtrlDataProvider::kFirstMissionId);
  } else if (id == VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM) {
    const TTndString<char> item = StringOf(TndFindKey(data, "showProviderItem"));
    if (!item.empty()) OpenItem(item);
  }
  return DeliverToPages(sender, id, data);
}

int32_t CCombinedPromotionsView::DeliverToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(m_mutex);
  IPromotionPagesView* missionsOffered = nullptr;
  for (const auto& [key, page] : m_pages) {
    // The missions page sits under several ids and hears each message once.
    if (page == m_missionsPage) {
      if (missionsOffered != nullptr) continue;
      missionsOffered = page.get();
    }
    if (page->OnMessage(sender, id, data) == 0) return 0;
  }
  for (const auto& [bannerId, page] : m_bannerPages) {
    auto* callback = dynamic_cast<libvint::IWindowMessageCallback*>(page.get());
    if (callback != nullptr && callback->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

void CCombinedPromotionsView::SetOrientation(int32_t orientation, int32_t) {
  ForEachPage([&](IPromotionPagesView& page) { page.SetOrientation(static_cast<uint32_t>(orientation)); });
  {
    const std::lock_guard lock(m_mutex);
    for (const auto& [bannerId, page] : m_bannerPages) page->SetOrientation(orientation);
  }
  SLayout* layout = m_layouts.Current();
  if (!m_shown || layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (layout->tabs != nullptr) {
    m_savedTabIndex = layout->tabs->GetSelection();
    layout->tabs->SetDataProvider(nullptr);
  }
  m_savedTitle = layout->title != nullptr ? layout->title->GetText() : TTndString<char>();
  m_savedSubtitle = layout->subtitle != nullptr ? layout->subtitle->GetText() : TTndString<char>();
  m_savedSelectorTouchable = layout->contextSelector != nullptr && layout->contextSelector->IsTouchable();
  m_savedIndicatorVisible = layout->contextIndicator != nullptr && layout->contextIndicator->IsVisible();
  if (layout->bannerImage != nullptr) layout->bannerImage->SetTexture(nullptr);
  TndSetShown(layout->root, false);
  m_currentPage = nullptr;
  m_currentBannerPage = nullptr;
}

void CCombinedPromotionsView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  {
    const std::lock_guard relay(m_relay->mutex);
    m_relay->stage = stage;
  }
  if (m_shown && stage != nullptr) {
    const CTndStageLock lock(stage);
    m_bannerFolded = false;
    ListenToLayout(stage);
    SLayout* layout = GetStageLayout(stage, orientation);
    ShowExclusion();
    if (!m_excluded && layout != nullptr) {
      RestoreTabs(orientation, false);
      if (m_savedTabIndex >= 0 && layout->tabs != nullptr) layout->tabs->SetSelection(m_savedTabIndex);
      TndSetFieldText(layout->title, m_savedTitle);
      TndSetFieldText(layout->subtitle, m_savedSubtitle);
      if (layout->contextSelector != nullptr) layout->contextSelector->SetTouchable(m_savedSelectorTouchable);
      TndSetShown(layout->contextIndicator, m_savedIndicatorVisible);
      UpdatePageControls();
      UpdateOptInButton(nullptr);
      UpdateBanner();
    }
    if (layout != nullptr) TndSetShown(layout->root, true);
  }
  ForEachPage([&](IPromotionPagesView& page) { page.Resize(static_cast<uint32_t>(orientation), stage); });
  const std::lock_guard lock(m_mutex);
  for (const auto& [bannerId, page] : m_bannerPages) page->Resize(orientation, stage);
}

}  // namespace tndpokerlib
