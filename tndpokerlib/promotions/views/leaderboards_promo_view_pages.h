#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/tween.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CPageSwitch;
}  // namespace libvint

namespace tndpokerlib {

class ILeaderboardsPromoViewContextPage;
class ILeaderboardsPromoViewDetailsPage;

// The combined promotions view's "leaderboard" page: a context page listing
// the player's leaderboards and, in the container's page switch, one
// leaderboard's details page at a time (a pool of two, reused). Choosing a
// leaderboard slides the list out and the details in over 200 ms; going back
// slides the list down over them. Owned by the view's page cache; message
// thread, except the slide handlers, which the window's juggler runs on the
// render thread; both sides hold the stage lock over that state.
class CLeaderboardsPromoViewPages : public CPromotionPageBase {
 public:
  // Feeds the page switch from the page's pool; owned by the page.
  class CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
   public:
    explicit CPageSwitchAdapter(CLeaderboardsPromoViewPages* page) : m_page(page) {}
    int32_t GetPageCount() override;
    std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override;
    void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& page) override;

   private:
    CLeaderboardsPromoViewPages* m_page;
  };

  struct SStageView {
    libvint::CDisplayObject* root = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
  };

  CLeaderboardsPromoViewPages();
  ~CLeaderboardsPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  bool ShowContextPage() override;
  bool ShowSubPage(int32_t index) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override { m_item = item; }
  bool HasContextPage() override { return true; }
  bool IsContextPageShown() override;
  int32_t GetSubPageCount() override;
  int32_t GetCurrentSubPage() override { return m_currentLeaderboard; }
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void OnSlideOutFinished(const CTndVariant& details);
  virtual void OnSlideInStarted(const CTndVariant& details);
  virtual void OnSlideInFinished(const CTndVariant& details);
  virtual std::shared_ptr<ILeaderboardsPromoViewDetailsPage> CreateDetailsPage();
  virtual void ResetContextPageLayout();

  SStageView* GetStageView() const { return m_view; }
  const std::vector<std::shared_ptr<ILeaderboardsPromoViewDetailsPage>>& GetPool() const { return m_pool; }
  const std::vector<int32_t>& GetPoolLeaderboards() const { return m_poolLeaderboards; }
  int32_t GetCurrentPoolEntry() const { return m_currentEntry; }
  const std::shared_ptr<ILeaderboardsPromoViewContextPage>& GetContextPage() const { return m_contextPage; }
  bool IsSliding() const { return m_tweenOut != nullptr || m_tweenIn != nullptr; }

 private:
  using TSlideHandler = void (CLeaderboardsPromoViewPages::*)(const CTndVariant&);

  int32_t LeaderboardCount() const;
  bool CreateContextPage();
  bool IsCurrentDetailsShown() const;
  libvint::CPageSwitch* PageSwitch() const { return m_view != nullptr ? m_view->pageSwitch : nullptr; }
  libvint::CTween::TCallback Handler(TSlideHandler handler);
  std::shared_ptr<libvint::CTween> MakeTween(libvint::CDisplayObject* target);
  void StartTweens();
  void SlideToDetails();
  void SlideToContext();

  // Cleared first by the destructor, under the stage lock; the slide
  // handlers reach the page through it.
  std::shared_ptr<CLeaderboardsPromoViewPages*> m_self;
  TTndString<char> m_rootName;
  CTndVariant m_customData;
  TTndString<char> m_containerDefPrefix;
  std::map<libvint::IStage*, std::unique_ptr<SStageView>> m_views;
  SStageView* m_view = nullptr;
  std::shared_ptr<ILeaderboardsPromoViewContextPage> m_contextPage;
  std::vector<std::shared_ptr<ILeaderboardsPromoViewDetailsPage>> m_pool;
  std::vector<int32_t> m_poolLeaderboards;
  std::vector<bool> m_savedDetailsVisible;
  int32_t m_currentEntry = -1;
  int32_t m_currentLeaderboard = -1;
  bool m_restoreContext = false;
  std::shared_ptr<libvint::CTween> m_tweenOut;
  std::shared_ptr<libvint::CTween> m_tweenIn;
  int32_t m_slideDurationMs = 200;
  TTndString<char> m_slideEasing = "easeOutCubic";
  std::shared_ptr<CPageSwitchAdapter> m_adapter;
  bool m_savedSwitchVisible = false;
  int32_t m_contextLeftUnit = 0;
  int32_t m_contextTopUnit = 0;
};

}  // namespace tndpokerlib
