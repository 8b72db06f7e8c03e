#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

class CTndHttpListener2;
class IHttpListenerPoolService;
class ITndDeeplinkService;
class ITndPokerTokenData;
class IPromotionProvider;

// The promotions hub: one provider per entry of "promotionsService"
// "promotionProviders", made by kind, started at each login and stopped at
// each logout, handed every numbered message before the hub itself; and the
// mirror of the player's opt-in categories and bonus state. Made by the
// service container on 208200 and found under kPromotionsHelperServiceGuid
// (registered before Init, so that the providers it makes find it).
// Messages arrive on the main window's message thread, item queries on view
// threads, the bonus-information reply on the HTTP worker. Lock order:
// providersLock, then a provider's own locks; the opt-in lock is a leaf.
class CPromotionsHelperService : public IPromotionsHelperService {
 public:
  using IPromotionsHelperService::CollectItems;

  // The bonus-information reply is never needed whole; a longer one fails.
  static constexpr uint64_t kMaxBonusInfoReplyBytes = 64 * 1024;

  explicit CPromotionsHelperService(const STndClientServicesContext& context);
  ~CPromotionsHelperService() override;
  CPromotionsHelperService(const CPromotionsHelperService&) = delete;
  CPromotionsHelperService& operator=(const CPromotionsHelperService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool QueryItemInterface(const char* interfaceId, bool availableOnly, void** out) override;
  bool HasAvailableItems(const SPromotionTableFilter* filter) override;
  std::vector<IPromotionProvider*> GetProvidersWithItems(const SPromotionTableFilter* filter) override;
  std::vector<IPromotionProviderItem*> CollectItems(const SPromotionTableFilter* filter,
                                                    bool optInAllowedOnly) override;
  IPromotionProvider* GetProvider(const TTndString<char>& providerId, bool availableOnly) override;
  IPromotionProviderItem* FindItem(const TTndString<char>& itemId, bool availableOnly) override;
  bool HasActivatedItems() override;
  bool IsMonetary(const TTndString<char>& jurisdiction) override;
  int32_t GetOptInState(const TTndString<char>& category) override;
  bool SelectOptIn(const TTndString<char>& category, bool optIn) override;
  bool AreOptInsKnown() override;
  bool FindOptInCategory(const TTndString<char>& promotionId, TTndString<char>& outCategory) override;
  bool IsStarted() override;

  // The factory of each kind; a kind not built yet answers null, so that its
  // entries are skipped. Each provider looks up what it needs itself.
  virtual IPromotionProvider* CreateNullProvider();
  virtual IPromotionProvider* CreateMissionsProvider();
  virtual IPromotionProvider* CreateLeaderboardsProvider();
  virtual IPromotionProvider* CreateTridoraPromoProvider();
  virtual IPromotionProvider* CreateBestHandsProvider();
  virtual IPromotionProvider* CreatePrizeDropProvider();
  virtual IPromotionProvider* CreatePromoGamesProvider();
  virtual IPromotionProvider* CreateDaysOfChristmasProvider();
  virtual IPromotionProvider* CreateDaysOfPromoProvider();
  virtual IPromotionProvider* CreateTeamCollectorProvider();
  virtual IPromotionProvider* CreateTridoBoostProvider();
  virtual IPromotionProvider* CreateFrenchCupProvider();
  virtual IPromotionProvider* CreateDailySpecialsProvider();
  virtual IPromotionProvider* CreateVirtualPromoProvider();
  virtual IPromotionProvider* CreateBingoProvider();
  virtual IPromotionProvider* CreateSportsPredictorProvider();
  virtual IPromotionProvider* CreateBonusTimeProvider();

  // A server message (108996's record); false when it is none the hub reads.
  virtual bool HandlePromotionsMessage(const CTndVariant& payload);
  // Asks the bonus-information endpoint, else "getoptins" at once.
  virtual void RequestBonusInfo();
  virtual void OpenPendingIntervention();
  // On the HTTP worker; a reply of a request replaced since is dropped.
  virtual void OnHttpOperationCompleted(CTndHttpListener2* listener, int httpStatus);
  virtual void OnHttpOperationFailed(CTndHttpListener2* listener, int curlCode, int httpStatus);
  // The bonus keys of `data`; true when the bonus state changed.
  virtual bool UpdateBonusOptOut(const CTndVariant& data, bool notify);

  // The provider of the entry, Init done; null for no kind or a failed Init.
  IPromotionProvider* CreateProvider(const TTndString<char>& id, const CTndVariant& entry);

 private:
  using TFactory = std::function<IPromotionProvider*()>;
  // Byte-wise ascending; the opt-in search walks it from the top.
  using TOptInStates = std::map<std::string, int32_t>;

  ITndPokerAppDB* Store() const;
  ITndPokerTokenData* TokenData() const;
  void RegisterFactories();
  void ReadClientConfiguration();
  void AddProvider(const TTndString<char>& id, IPromotionProvider* provider);
  bool ApplyOptInsReply(const CTndVariant& payLoad);
  bool ApplySelectOptInReply(const CTndVariant& payLoad);
  void PostPromotionsUpdated();
  bool SendGetOptIns();
  // The greatest known category that begins with `promotionId`; the caller
  // holds the opt-in lock.
  TOptInStates::const_iterator FindCategoryLocked(const std::string& promotionId) const;
  IHttpListenerPoolService* HttpPool();
  ITndDeeplinkService* DeeplinkService();
  std::shared_ptr<CTndHttpListener2> TakeBonusRequest(CTndHttpListener2* listener);

  STndClientServicesContext m_context;
  std::map<std::string, TFactory> m_factories;

  std::recursive_mutex m_providersLock;
  std::map<std::string, std::unique_ptr<IPromotionProvider>> m_providers;

  mutable std::shared_mutex m_optInLock;
  TOptInStates m_optInStates;

  // Configuration copies taken at Init, read-only afterwards.
  std::optional<std::vector<TTndString<char>>> m_nonMonetaryJurisdictions;
  TTndString<char> m_bonusInfoBaseUrl;
  std::vector<uint32_t> m_notifyMessageIds;

  std::atomic<bool> m_initialised{false};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_monetary{true};
  std::atomic<bool> m_optInsKnown{false};
  std::atomic<int32_t> m_bonusState{0};

  std::mutex m_playerMutex;
  TTndString<char> m_playerJurisdiction;

  std::mutex m_interventionMutex;
  bool m_interventionPending = false;
  TTndString<char> m_pendingInterventionView;

  std::mutex m_bonusRequestMutex;
  std::shared_ptr<CTndHttpListener2> m_bonusInfoRequest;

  std::atomic<IHttpListenerPoolService*> m_httpPool{nullptr};
  std::atomic<ITndDeeplinkService*> m_deeplinkService{nullptr};
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
};

}  // namespace tndpokerlib
