#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/tween.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CPageSwitch;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerAppDB;
class ITndPokerDBMissionsTable;
class IGenericMissionsPromoViewContextPage;
class IGenericMissionsPromoViewDetailsPage;

// The combined promotions view's one page for every "missions…" item: the
// selected mission's phases as details pages in the container's page switch
// (a pool of two, reused), and a context page listing the phases. Switching
// between the two slides them over 200 ms. Owned by the view's page cache;
// message thread, except the slide handlers, which the window's juggler runs
// on the render thread; both sides hold the stage lock over that state.
class CGenericMissionsPromoViewPages : public CPromotionPageBase {
 public:
  // Feeds the page switch from the page's pool; owned by the page.
  class CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
   public:
    explicit CPageSwitchAdapter(CGenericMissionsPromoViewPages* page) : m_page(page) {}
    int32_t GetPageCount() override;
    std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override;
    void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& page) override;

   private:
    CGenericMissionsPromoViewPages* m_page;
  };

  struct SContainer {
    libvint::CDisplayObject* root = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
  };

  // `store` answers the missions table; null leaves every mission unknown.
  explicit CGenericMissionsPromoViewPages(ITndPokerAppDB* store);
  ~CGenericMissionsPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  bool ShowContextPage() override;
  bool ShowSubPage(int32_t index) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  bool HasContextPage() override;
  bool IsContextPageShown() override;
  int32_t GetSubPageCount() override;
  int32_t GetCurrentSubPage() override { return m_currentPhase; }
  bool UsesProgressIndicator() override { return true; }
  int32_t GetProgressIndex() override;
  bool GetProgressLabels(std::vector<TTndString<char>>& out) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual std::shared_ptr<IGenericMissionsPromoViewDetailsPage> CreateDetailsPage();
  virtual void OnSlideOutFinished(const CTndVariant& side);
  virtual void OnSlideInStarted(const CTndVariant& side);
  virtual void OnSlideInFinished(const CTndVariant& side);
  virtual void ShowCurrentPhase();
  virtual void HideDetailsPages();
  virtual void ResetSubPages();

  SContainer* GetContainer() const { return m_container; }
  uint32_t GetMissionId() const { return m_missionId; }
  const std::vector<std::shared_ptr<IGenericMissionsPromoViewDetailsPage>>& GetPool() const { return m_pool; }
  const std::vector<int32_t>& GetPoolKeys() const { return m_poolKeys; }
  const std::shared_ptr<IGenericMissionsPromoViewContextPage>& GetContextPage() const { return m_contextPage; }
  bool IsSliding() const { return m_tweenA != nullptr || m_tweenB != nullptr; }

 private:
  using TSlideHandler = void (CGenericMissionsPromoViewPages::*)(const CTndVariant&);

  uint32_t PhaseCount() const;
  libvint::CTween::TCallback Handler(TSlideHandler handler);
  int32_t SlideDistance(libvint::CDisplayObject& root, int32_t marginUnit, bool horizontal) const;
  std::shared_ptr<libvint::CTween> MakeTween(libvint::CDisplayObject* target);
  void StartTweens();
  void SlideToDetails();
  void SlideToContext();

  // Cleared first by the destructor, under the stage lock; the slide
  // handlers reach the page through it.
  std::shared_ptr<CGenericMissionsPromoViewPages*> m_self;
  TTndString<char> m_containerId;
  CTndVariant m_customData;
  TTndString<char> m_containerDefPrefix;
  uint32_t m_missionId = 0;
  std::map<libvint::IStage*, std::unique_ptr<SContainer>> m_containers;
  SContainer* m_container = nullptr;
  std::shared_ptr<libvint::CTween> m_tweenA;
  std::shared_ptr<libvint::CTween> m_tweenB;
  int32_t m_slideDurationMs = 200;
  TTndString<char> m_transition = "easeOutCubic";
  std::shared_ptr<IGenericMissionsPromoViewContextPage> m_contextPage;
  std::vector<std::shared_ptr<IGenericMissionsPromoViewDetailsPage>> m_pool;
  std::vector<int32_t> m_poolKeys;
  int32_t m_currentSlot = -1;
  int32_t m_currentPhase = -1;
  std::shared_ptr<CPageSwitchAdapter> m_adapter;
  ITndPokerAppDB* m_store;
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  TndMissionRecordPtr m_missionRecord;
  int32_t m_contextLeftUnit = 0;
  int32_t m_contextTopUnit = 0;
  bool m_savedSwitchVisible = false;
  int32_t m_savedPhase = -1;
};

}  // namespace tndpokerlib
