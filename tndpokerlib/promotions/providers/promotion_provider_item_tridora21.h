#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/providers/tokens_tiers_promo_game_provider_item.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndPokerTablesManager;

// The token-wheel promo game "tridora21": the promo-game item plus the
// wheel's state, and the pacing of the progress updates the server sends
// after each jackpot game. Updates are announced one at a time (109048):
// at once when their table is closed or said it is ready, else after the
// start guard; each is applied when a widget consumes it or its time-out
// runs out (109047). Owned by the promo-games provider; messages arrive on
// the main window's message thread, the timer runs on its render thread
// under m_wheelMutex, the getters on view threads. At most one timer of the
// item is pending. The game's pictures ("providerItem"."assets") load once
// through a loader on the main window's first stage.
class CPromotionProviderItemTridora21 : public CTokensTiersPromoGameProviderItem,
                                        public IPromotionProviderItemTridora21 {
 public:
  static constexpr size_t kMaxPendingUpdates = 64;

  explicit CPromotionProviderItemTridora21(CPromotionProviderTokensTiersPromoGames* owner);
  ~CPromotionProviderItemTridora21() override;

  bool Init(const TTndString<char>& promoGameId, const std::vector<TndVariantPtr>& itemsConfig) override;
  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  int64_t GetEndTime() override;

  SPromotionProgress GetDailyAttempts() override;
  int64_t GetEndingTime() override;
  bool HasTier(int32_t tier) override;
  int32_t GetTokensAvailable(int32_t tier) override;
  int32_t GetTierCount() override;
  std::vector<int32_t> GetRecentMultipliers() override;
  int32_t GetCollectedMultiplier() override;
  bool GetProgressUpdate(uint64_t id, STridora21ProgressUpdate& out) override;
  bool NotifyInstanceReady(const TTndString<char>& instance) override;
  bool ConsumeProgressUpdate(uint64_t id) override;
  bool HasAttemptsLeft() override;
  bool IsGameIncluded(int32_t gameId) override;

  virtual void LoadAssets();
  virtual void ReleaseAssetsLoader();
  virtual void OnAssetsLoaded();
  virtual void ReloadFromTable();
  virtual void ProcessPendingUpdates();

  bool AreAssetsLoaded() const { return m_assetsLoaded.load(); }

  // The promo-game item's answers, once for both bases.
  bool IsAvailable(const SPromotionTableFilter* filter) override {
    return CTokensTiersPromoGameProviderItem::IsAvailable(filter);
  }
  bool IsMonetary() override { return CTokensTiersPromoGameProviderItem::IsMonetary(); }
  int32_t GetPriority() override { return CTokensTiersPromoGameProviderItem::GetPriority(); }
  bool GetId(TTndString<char>& out) override { return CTokensTiersPromoGameProviderItem::GetId(out); }
  bool GetServerId(TTndString<char>& out) override { return CTokensTiersPromoGameProviderItem::GetServerId(out); }
  bool GetIcon(TTndString<char>& out) override { return CTokensTiersPromoGameProviderItem::GetIcon(out); }
  bool GetTitle(TTndString<char>& out) override { return CTokensTiersPromoGameProviderItem::GetTitle(out); }
  bool GetSubTitle(TTndString<char>& out) override { return CTokensTiersPromoGameProviderItem::GetSubTitle(out); }
  bool GetReadMoreLinkId(TTndString<char>& out) override {
    return CTokensTiersPromoGameProviderItem::GetReadMoreLinkId(out);
  }
  SPromotionProgress GetProgress() override { return CTokensTiersPromoGameProviderItem::GetProgress(); }
  const CTndVariant& GetCustomDefData() override { return CTokensTiersPromoGameProviderItem::GetCustomDefData(); }
  bool IsActivated() override { return CTokensTiersPromoGameProviderItem::IsActivated(); }
  void Deactivate() override { CTokensTiersPromoGameProviderItem::Deactivate(); }
  bool IsOptInAllowed() override { return CTokensTiersPromoGameProviderItem::IsOptInAllowed(); }
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override {
    return CTokensTiersPromoGameProviderItem::CanOptIn(category, fromBanner);
  }
  bool OptIn(const TTndString<char>& category) override { return CTokensTiersPromoGameProviderItem::OptIn(category); }
  bool UsesOptIn() override { return CTokensTiersPromoGameProviderItem::UsesOptIn(); }
  bool IsMission() override { return CTokensTiersPromoGameProviderItem::IsMission(); }

 private:
  using SUpdate = STridora21ProgressUpdate;

  void AddUpdate(const CTndVariant& customData);
  // Under m_wheelMutex: post 109048 and arm the consume time-out.
  void Announce(SUpdate& update);
  // Under m_wheelMutex: arm the start guard.
  void Wait();
  void OnStartGuard();
  void Apply(const SUpdate& update);
  bool IsTableOpen(const TTndString<char>& instance);
  void PostProgress();
  void ReadTimeouts(const CTndVariant& providerItem);
  // The loader's end, when the message is its own; under m_wheelMutex.
  bool IsLoaderEnd(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) const;

  std::shared_ptr<std::recursive_mutex> m_wheelMutex = std::make_shared<std::recursive_mutex>();
  int64_t m_requestTimeoutMs = 4000;
  int64_t m_winTokenRequestTimeoutMs = 6000;
  int64_t m_startGuardTimeoutMs = 5000;
  uint64_t m_nextUpdateId = 0;
  std::map<uint64_t, SUpdate> m_pending;
  std::set<TTndString<char>> m_readyInstances;
  int32_t m_collectedMultiplier = 0;
  SPromotionProgress m_dailyAttempts{0, 0};
  std::vector<int32_t> m_recentMultipliers;
  ITndPokerTablesManager* m_tables = nullptr;
  // Copies: the configuration may be replaced while the loader reads them.
  CTndVariant m_textures;
  CTndVariant m_sharedMemoryFiles;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_assetsTarget = nullptr;
  std::atomic<bool> m_assetsLoaded = false;
  CTndGuardedDelayedCall m_call{m_wheelMutex};
};

}  // namespace tndpokerlib
