#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CPageIndicator;
class CPageSwitch;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerPromoBannersService;

// The lobby's promotion banners as the pages of a page switch with a page
// indicator, advancing on the root's timer. One banner page per banner type
// and page-switch slot is made (by the page creators) and rebound as the
// switch turns. Owned by the lobby, the selector pages or the dashboard,
// which drive it on their window message thread; every change of display
// objects runs under the stage's lock.
class CTndPokerLobbyPromoBannersCarousel : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // What the carousel reads outside its definition: the banner service and
  // one client configuration value (false when the key is absent).
  struct SContext {
    ITndPokerPromoBannersService* service = nullptr;
    std::function<bool(const char* key, CTndVariant& value)> configValue;
  };
  // One page of the switch, in page order.
  struct SBannerPageRecord {
    int32_t supportedIndex = -1;
    int32_t bannerType = 0;
    CTndVariant pageCreationData;
    CTndVariant bannerData;
    TTndString<char> bannerId;
  };

  static constexpr int64_t kDefaultSwitchDelayMs = 5000;
  static constexpr int64_t kMinSwitchDelayMs = 1000;
  static constexpr int64_t kMaxSwitchDelayMs = 24LL * 3600 * 1000;

  // The service container's banner service and the client configuration table.
  CTndPokerLobbyPromoBannersCarousel();
  explicit CTndPokerLobbyPromoBannersCarousel(SContext context);
  ~CTndPokerLobbyPromoBannersCarousel() override;
  CTndPokerLobbyPromoBannersCarousel(const CTndPokerLobbyPromoBannersCarousel&) = delete;
  CTndPokerLobbyPromoBannersCarousel& operator=(const CTndPokerLobbyPromoBannersCarousel&) = delete;

  // 0 when consumed.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The object under which the container is looked up; without one, Create
  // takes the container's parent.
  void SetParentObject(libvint::IDisplayObject* parent) { m_parent = parent; }
  void SetContainer(libvint::IDisplayObject* parent) { SetParentObject(parent); }
  bool HasRootObject() const;
  bool IsCreated() const { return HasRootObject(); }
  void BindStageObjects(libvint::IStage* stage);
  // Whether the banner list was replaced.
  bool RebuildBannerList();
  void UpdatePageIndicator();
  void HideAllPages();
  void SelectPage(int32_t index);
  // Whether the banner list changed.
  bool RefreshBanners();

  // Fails without the service, a named container on a stage, or a root under the parent.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int64_t GetSwitchDelay() const { return m_switchDelayMs; }
  int32_t GetCurrentIndex() const { return m_currentIndex; }
  const TTndString<char>& GetCategory() const { return m_category; }
  const std::vector<SBannerPageRecord>& GetBannerList() const { return m_banners; }
  // How many pages of the type were made.
  size_t CachedPageCount(int32_t bannerType) const;

 private:
  class CPageSwitchAdapter;
  // The stage is held weakly: its window may remove it before the carousel
  // goes, taking these objects with it.
  struct SStageObjects {
    CTndStageReference stage;
    libvint::CDisplayObject* root = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
    libvint::CPageIndicator* indicator = nullptr;
  };
  struct SCachedPages {
    std::vector<std::shared_ptr<ITndPokerLobbyPromoBannerPage>> pages;
    std::vector<int32_t> boundIndexes;
  };

  std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index);
  void ReleasePage(int32_t index);
  // The message handed to each cached page until one takes it.
  bool HandToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  std::shared_ptr<ITndPokerLobbyPromoBannerPage> CreateBannerPage(const SBannerPageRecord& record);
  void ReadSection(const CTndVariant& section);
  void ReadRootTag(const CTndVariant& tag);
  libvint::IDisplayObject* PageParent() const;
  void SetAdapterAttached(bool attached);
  void SetRootVisible(bool visible);
  void SetTimer(int64_t delayMs);
  void PostCategoryRequest();
  // Whether the message changed the category (dynamic categories only).
  void HandleDynamicCategory(uint32_t id, const CTndVariant& data);
  bool HandleFromStageObjects(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  SContext m_context;
  libvint::IDisplayObject* m_parent = nullptr;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_containerName;
  bool m_shown = false;
  int32_t m_currentIndex = -1;
  CTndVariant m_definitions;
  TTndString<char> m_category;
  bool m_dynamicCategory = false;
  std::vector<TndVariantPtr> m_categoryListeners;
  int32_t m_requestMessageId = 0;
  int32_t m_responseMessageId = 0;
  std::vector<TndVariantPtr> m_categoriesByResponse;
  int64_t m_switchDelayMs = kDefaultSwitchDelayMs;
  bool m_includeNonCategorized = true;
  std::shared_ptr<CPageSwitchAdapter> m_adapter;
  std::vector<TndVariantPtr> m_supportedBanners;
  std::vector<SBannerPageRecord> m_banners;
  std::map<int32_t, SCachedPages> m_pageCache;
  std::map<const libvint::IStage*, std::unique_ptr<SStageObjects>> m_stageObjects;
  SStageObjects* m_current = nullptr;
  bool m_orientationChangePending = false;
};

}  // namespace tndpokerlib
