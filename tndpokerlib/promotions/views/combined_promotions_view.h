#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class ITextField;
class ITexture;
}  // namespace libvint

namespace tndpokerlib {

class CCombinedPromotionsViewTabCtrlDataProvider;
class CPromoViewTabControl;
class CProgressPageIndicator;
class IPromotionPagesView;
class IPromotionProviderItem;
class IPromotionsHelperService;
class ITndAppGlobalThemeService;

// The tabbed window of every running promotion: a tab strip fed by the
// promotions hub, the promotion's title and subtitle, an opt-in button, page
// indicators and header buttons, a banner and one promotion page at a time
// (one cached page per item id); the banner folds away while the shown page
// would not fit below it, until the window's size changes. The lobby's
// container, the tables and the cash table make it, register it as a
// message callback of their window and release it after unregistering. Runs
// on that window's message thread; banner textures that complete elsewhere
// come back as a message, and the banner's fold is decided in the stage's
// layout pass, with the stage locked. Locks: the stage lock first, then the
// view's own recursive mutex (page cache and delivery to pages).
class CCombinedPromotionsView : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // The objects named prefix + suffix on one stage.
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outerQuad = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    CPromoViewTabControl* tabs = nullptr;
    libvint::CDisplayObject* excludedText = nullptr;
    libvint::CDisplayObject* pagesLayout = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CTextField* subtitle = nullptr;
    libvint::CImage* bannerImage = nullptr;
    libvint::CDisplayObject* bannerContainer = nullptr;
    libvint::CDisplayObject* contextSelector = nullptr;
    libvint::CDisplayObject* contextIndicator = nullptr;
    libvint::CDisplayObject* pagesContainer = nullptr;
    libvint::CDisplayObject* pageIndicator = nullptr;
    CProgressPageIndicator* progressIndicator = nullptr;
    libvint::CDisplayObject* nextButton = nullptr;
    libvint::CDisplayObject* customButton = nullptr;
    libvint::ITextField* customButtonLabel = nullptr;
    libvint::CDisplayObject* optInButton = nullptr;
    libvint::CDisplayObject* disabledCover = nullptr;
  };

  // Where banner textures come from: the texture service by default.
  struct SBannerTextures {
    std::function<std::shared_ptr<libvint::ITexture>(const TTndString<char>& id, const CTndVariant& entry,
                                                     const TTndTexturesListener& listener, uint64_t& key)>
        request;
    std::function<void(uint64_t key)> cancel;
  };

  // The most messages kept for the next selected page; older ones are dropped.
  static constexpr size_t kMaxPendingMessages = 16;

  // `hub` null: the service container's.
  explicit CCombinedPromotionsView(IPromotionsHelperService* hub = nullptr);
  ~CCombinedPromotionsView() override;
  CCombinedPromotionsView(const CCombinedPromotionsView&) = delete;
  CCombinedPromotionsView& operator=(const CCombinedPromotionsView&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Copied; null restores "no filter". Before Create.
  virtual void SetItemsFilter(const SPromotionTableFilter* filter);
  virtual bool LoadConfig(const char* key);
  virtual bool LoadCustomConfig(const CTndVariant& configuration);
  virtual SLayout* GetStageLayout(libvint::IStage* stage, int32_t orientation);
  virtual void FindLayoutObjects(libvint::IStage* stage, SLayout& layout);
  virtual bool CreateTabDataProvider(const TTndString<char>& prefix, const CTndVariant* params);
  virtual std::shared_ptr<IPromotionPagesView> CreatePage(IPromotionProviderItem* item, const CTndVariant* params);
  virtual std::shared_ptr<IPromotionPagesView> CreateCustomPage(const char* itemId, IPromotionProviderItem* item);
  virtual void SelectItem(IPromotionProviderItem* item);
  virtual void UpdatePageControls();
  virtual void UpdateExclusion();
  virtual void ShowExclusion();
  virtual void UpdateOptInButton(IPromotionProviderItem* item);
  virtual void UpdateBanner();
  virtual void ApplyCustomButtonProperties(const CTndVariant& properties);
  virtual void Close(bool byUser);
  virtual int32_t OnCloseButton();
  virtual int32_t OnOuterQuadClick();
  virtual int32_t OnExcludedTextClick(libvint::IDisplayObject* sender);
  virtual void OnCloseRequest();
  virtual void OnDisconnected();

  // `definitions` is the record the view reads its configuration, layouts and
  // pages from; the view keeps its own copy (owners hand temporaries).
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetBannerTextures(SBannerTextures textures) { m_bannerTextures = std::move(textures); }
  // A message for the next page SelectItem shows (its sender held weakly).
  void QueuePendingMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  size_t GetPendingMessageCount() const { return m_pending.size(); }
  bool HasCachedPage(const std::string& itemId);
  SLayout* GetCurrentLayout() const { return m_layouts.Current(); }
  libvint::IStage* GetStage() const { return m_stage; }
  IPromotionPagesView* GetCurrentPage() const { return m_currentPage; }
  const TTndString<char>& GetCurrentItemId() const { return m_currentItemId; }
  void SetCurrentItemId(const TTndString<char>& id) { m_currentItemId = id; }
  const std::shared_ptr<CCombinedPromotionsViewTabCtrlDataProvider>& GetTabDataProvider() const { return m_tabs; }
  bool IsExcluded() const { return m_excluded; }

 protected:
  void OpenItem(const TTndString<char>& id);
  int32_t DeliverToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

 private:
  struct SPendingMessage {
    std::weak_ptr<libvint::IDisplayObject> sender;
    uint32_t id = 0;
    CTndVariant data;
  };

  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnOptInClick();
  void OnNextButton();
  void OnPromotionsUpdated();
  void OnStateChanged();
  void RestoreTabs(int32_t orientation, bool selectCurrent);
  void ForgetBannerPage();
  void RequestBannerRedraw();
  bool ChooseBanner(CTndVariant& banner);
  void ShowBannerList(const CTndVariant& list);
  void ShowBannerRecord(const CTndVariant& record);
  // Follows `stage`'s layout passes and size changes while the view shows.
  void ListenToLayout(libvint::IStage* stage);
  // In the stage's layout pass, under the stage lock: folds the banner once
  // the page overflows the room it leaves.
  void OnLayoutPass();
  // A new window size gives the banner its chance again.
  void OnStageResized(libvint::IStage* stage);
  void PostShown(bool shown);
  template <class TStep>
  void ForEachPage(TStep step);

  IPromotionsHelperService* m_hub = nullptr;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_prefix;
  bool m_shown = false;
  TTndString<char> m_currentItemId;
  CTndVariant m_definitions;
  const CTndVariant* m_params = nullptr;
  TTndString<char> m_leaderboardsId;
  const CTndVariant* m_defaultBanner = nullptr;
  bool m_hasFilter = false;
  SPromotionTableFilter m_filter;
  std::deque<SPendingMessage> m_pending;
  TTndStageBindings<SLayout> m_layouts;
  std::shared_ptr<CCombinedPromotionsViewTabCtrlDataProvider> m_tabs;
  ITndAppGlobalThemeService* m_theme = nullptr;
  bool m_excluded = false;
  std::recursive_mutex m_mutex;
  std::map<std::string, std::shared_ptr<IPromotionPagesView>> m_pages;
  IPromotionPagesView* m_currentPage = nullptr;
  std::shared_ptr<IPromotionPagesView> m_missionsPage;
  SBannerTextures m_bannerTextures;
  uint64_t m_bannerRequest = 0;
  TTndTexturesListener m_bannerCallback;
  // What the texture callback needs to reach the view's window from any
  // thread; the view clears the stage when it goes.
  struct SBannerRelay {
    std::mutex mutex;
    libvint::IStage* stage = nullptr;
  };
  std::shared_ptr<SBannerRelay> m_relay;
  std::map<int32_t, std::shared_ptr<ITndAppCommonUIView>> m_bannerPages;
  ITndAppCommonUIView* m_currentBannerPage = nullptr;
  // Under the stage lock: the banner gave its room to the page at this window size.
  bool m_bannerFolded = false;
  // The stage holds them weakly: dropping them ends the listening.
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  const CTndVariant* m_customButtonDefaults[2] = {nullptr, nullptr};
  bool m_customButtonDefaultsApplied = false;
  int32_t m_savedTabIndex = -1;
  TTndString<char> m_savedTitle;
  TTndString<char> m_savedSubtitle;
  bool m_savedSelectorTouchable = false;
  bool m_savedIndicatorVisible = false;
};

}  // namespace tndpokerlib
