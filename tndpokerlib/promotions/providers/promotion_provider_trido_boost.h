#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// The boost of the jackpot format ("tridoboost"): its window, theme and
// markets come from the promotion's eligibility entry; it opens and closes
// itself one second after each end of the window, announcing each change,
// and loads its theme's textures on a stage of the main window for the
// pages that show it. Available only once the player has opted in. Made and
// owned by the hub (Start, Stop, OnMessage under its provider lock); the
// timer runs on the main window's render thread; the item is read from view
// threads. m_mutex guards the theme, the loader and the timer.
class CPromotionProviderTridoBoost : public TPromotionSingleItemProvider<ITridoBoostPromotionProviderItem> {
 public:
  explicit CPromotionProviderTridoBoost(const STndClientServicesContext& context);
  ~CPromotionProviderTridoBoost() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  bool Stop() override;

  virtual void LoadAssets();
  virtual void ReleaseAssetsLoader();
  virtual void OnTimer();
  virtual void OnAssetsLoaded();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  SPromotionProgress GetProgress() override { return SPromotionProgress{-1, -1}; }
  bool OptIn(const TTndString<char>& category) override;

  bool IsRunningNow() override;
  const TTndString<char>& GetThemeId() override;
  bool AreAssetsLoaded() override { return m_assetsLoaded.load(); }

 protected:
  const char* KindInterfaceId() const override;

 private:
  // Arms OnTimer one second after `boundary`.
  void ArmAfter(int64_t boundary);

  CTndVariant m_themeTextures;
  bool m_loadAssetsForExcludedMarkets = false;
  std::atomic<bool> m_assetsLoaded{false};
  std::atomic<bool> m_marketEligible{true};
  std::atomic<int64_t> m_startTime{0};
  std::atomic<int64_t> m_endTime{0};
  std::atomic<int32_t> m_priority{kPromotionNoPriority};
  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  TTndString<char> m_themeId;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_assetsTarget = nullptr;
  CTndGuardedDelayedCall m_pendingTimer{m_mutex};
};

}  // namespace tndpokerlib
