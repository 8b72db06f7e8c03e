#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace libvint {
class CEventListener;
class IEvent;
class IEventDispatcher;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBSNGQueuesTable;

// The bonus-time promotion ("bonustime"): the promotion data the server
// pushes under the provider's id, and the game tokens it issues per jackpot
// table: a table asks for its token ("verifytokenstatus"), the reply is kept
// per table instance until the table takes it. Requests not sent are sent
// again on "app_resume". Made and owned by the hub; m_mutex guards the data,
// the tokens and the pending requests, and no command is sent while it is
// held. Tokens are secrets: never logged.
class CPromotionProviderBonusTime : public TPromotionSingleItemProvider<IBonusTimePromotionProviderItem> {
 public:
  using TPromotionSingleItemProvider::TPromotionSingleItemProvider;
  ~CPromotionProviderBonusTime() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  // Forgets the data, the tokens and the requests; true when it was active.
  bool Stop() override;
  virtual bool ApplyPromotionData(const CTndVariant& payLoad);
  virtual bool HandleVerifyTokenStatusMessage(const CTndVariant& payLoad, const TTndString<char>& secondTag);
  virtual void OnAppResume(libvint::IEvent* event);

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int32_t GetPriority() override;
  int64_t GetEndTime() override;
  bool GetTitle(TTndString<char>& out) override;
  SPromotionProgress GetProgress() override;

  TTndString<char> GetTheme() override;
  TTndString<char> GetThemeName() override;
  TTndString<char> GetDefaultTheme() override { return "default"; }
  bool GetPromoData(SBonusTimePromoData& out) override;
  bool HasVerifiedToken(const TTndString<char>& instance) override;
  bool TakeVerifiedToken(const TTndString<char>& instance, TTndString<char>& token) override;
  int32_t FindEligibleQueueId(int32_t tableType) override;
  bool IsEligibleGame(int32_t gameId) override;
  bool RequestTokenVerification(const TTndString<char>& instance, int32_t sngId, uint64_t tournamentId) override;

 protected:
  const char* KindInterfaceId() const override;

 private:
  struct SPendingVerification {
    int32_t sngId = 0;
    uint64_t tournamentId = 0;
  };

  std::shared_ptr<const SBonusTimePromoData> Data();
  void ApplyBrokenGame(int32_t brokenGame);
  void Post(uint32_t id, const CTndVariant& data) const;

  ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  std::atomic<int32_t> m_priority{kPromotionNoPriority};
  std::recursive_mutex m_mutex;
  std::shared_ptr<const SBonusTimePromoData> m_data;
  std::map<TTndString<char>, TTndString<char>> m_verifiedTokens;
  std::map<TTndString<char>, SPendingVerification> m_pendingVerifications;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  libvint::IEventDispatcher* m_resumeEvents = nullptr;
};

}  // namespace tndpokerlib
