#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/banner_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class IPromotionProviderItem;
class IPromotionProviderItemTridora21;
class ITndAppGlobalThemeService;
class ITridora21ProgressBarCtrl;

// The token wheel banner's objects on one stage.
struct STridora21BannerStageObjects {
  struct SMultiplierItem {
    libvint::CDisplayObject* item = nullptr;
    libvint::CTextField* value = nullptr;
  };
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CDisplayObject* panel = nullptr;
  libvint::CImage* image = nullptr;
  libvint::CDisplayObject* progress = nullptr;
  libvint::CDisplayObject* recentMultipliers = nullptr;
  libvint::CDisplayObject* staticInfo = nullptr;
  std::vector<SMultiplierItem> multipliers;
};

// The carousel page of the token wheel (type 4, game "tridora21"): while the
// player can spin today and the banner matters where it stands (the jackpot
// selector's page on an eligible game, the dashboard, the combined
// promotions view) it shows the wheel's progress bar and the multipliers won
// last, newest first; otherwise a static information view. A click asks the
// lobby to open the promotion (111291). In the lobby it asks the jackpot
// play page for its selected game (112206) and follows its answers
// (112207, 112205). Its show data is the banner's with the carousel's
// "__parentData__" (its category). Owned by the carousel (or the combined view); on its
// window's message thread, message-driven updates under the stage lock.
class CTridora21BannerPage : public TTndBannerPageBase<STridora21BannerStageObjects> {
 public:
  // What the page reads outside its definitions; the service container's when null.
  struct SContext {
    // The hub's token-wheel item, asked for again at every showing when null.
    IPromotionProviderItemTridora21* item = nullptr;
    ITndAppGlobalThemeService* theme = nullptr;
  };
  static constexpr const char* kJackpotCategory = "tridora";
  static constexpr const char* kPromotionId = "tridora21";
  static constexpr int32_t kMaxLoadsPerShowing = 3;

  CTridora21BannerPage();
  explicit CTridora21BannerPage(SContext context);
  ~CTridora21BannerPage() override;
  CTridora21BannerPage(const CTridora21BannerPage&) = delete;
  CTridora21BannerPage& operator=(const CTridora21BannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void UpdateView();
  void UpdateBackground();
  // False unless a record.
  bool ReadConfiguration(const CTndVariant& configuration);
  // The item is there and available.
  bool IsActive();

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  bool InJackpotCategory() const { return m_inJackpotCategory; }
  bool SelectedGameEligible() const { return m_selectedGameEligible; }

 protected:
  // Its "configuration": a record, or the name of one in the definitions.
  bool ReadCreationData(const CTndVariant& definitions) override;
  // The whole root takes the click; the progress bar is made on the first stage.
  void FindStageObjects(libvint::IStage* stage, STridora21BannerStageObjects& objects) override;

 private:
  void TakeItem();
  void ForgetState();
  void CreateProgressControl(libvint::IStage* stage);
  void ShowMultipliers(const std::vector<int32_t>& multipliers);
  void OnSelectedGame(const CTndVariant& data);
  void OnCategory(const CTndVariant& data);
  void StartBackgroundLoad(const CTndVariant& texture);
  void PostThroughStage(uint32_t id);

  SContext m_context;
  bool m_hideWhenNotActive = false;
  bool m_dashboardBanner = false;
  bool m_combinedViewBanner = false;
  TTndString<char> m_progressObjectName;
  std::vector<TndVariantPtr> m_textures;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_loaderStage = nullptr;
  bool m_requestPending = false;
  int32_t m_loads = 0;
  IPromotionProviderItemTridora21* m_item = nullptr;
  IPromotionProviderItem* m_baseItem = nullptr;
  TTndString<char> m_category;
  bool m_inJackpotCategory = false;
  bool m_selectedGameEligible = false;
  std::shared_ptr<ITridora21ProgressBarCtrl> m_progress;
};

}  // namespace tndpokerlib
