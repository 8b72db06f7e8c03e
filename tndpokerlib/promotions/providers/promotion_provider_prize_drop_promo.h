#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "tndpokerlib/promotions/iprize_drop_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndAppGlobalThemeService;

// The prize drop of the cash tables ("prizedrop"): running as the prize-drop
// table says, announced at each status message, and owner of the drop
// animation's assets: loaded when the promotion starts running while a cash
// table is open (or when a table asks), removed when it stops, so that a
// later run loads them again. Owned by the hub (Init, Start, Stop, OnMessage
// on the window message thread); the item is read from view and table
// threads. m_mutex guards the loader, its stage and the load flags.
class CPromotionProviderPrizeDropPromo : public TPromotionSingleItemProvider<IPrizeDropPromotionProviderItem> {
 public:
  explicit CPromotionProviderPrizeDropPromo(const STndClientServicesContext& context);
  ~CPromotionProviderPrizeDropPromo() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override { return StartWithTable(); }
  bool Stop() override;

  virtual void ReleaseAssetsLoader();
  virtual void OnAssetsLoaded();
  virtual void UnloadAssets();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  SPromotionProgress GetProgress() override;
  bool GetIcon(TTndString<char>& out) override;
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override;
  bool OptIn(const TTndString<char>& category) override;
  bool LoadAnimationAssets(const TTndString<char>& category) override;

  bool IsAnimationLoaded() const { return m_animationLoaded.load(); }

 protected:
  const char* KindInterfaceId() const override;
  TTndString<char> OptInKey() const override;

 private:
  // The animation's description: the theme's, else the configuration's default.
  bool FindAnimationDescription(CTndVariant& out) const;
  int64_t OpenCashTables() const;

  ITndAppGlobalThemeService* m_themeService = nullptr;
  TTndString<char> m_assetsGroupName{"prizeDropPromo"};
  std::recursive_mutex m_mutex;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_assetsTarget = nullptr;
  std::atomic<bool> m_animationLoading{false};
  std::atomic<bool> m_animationLoaded{false};
};

}  // namespace tndpokerlib
