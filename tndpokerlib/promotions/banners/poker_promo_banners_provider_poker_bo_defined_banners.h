#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace tndpokerlib {

class CTndHttpListener2;
class IPromotionsHelperService;
class ITndPokerTokenData;

// One banner of the back office's reply, with the schedule read out of it.
struct SBackOfficeBanner {
  uint64_t startTime = 0;
  // 0: no end.
  uint64_t endTime = 0;
  // Hours of the UTC day, both inclusive.
  int8_t startHour = 0;
  int8_t endHour = 23;
  // Bit 0 Monday ... bit 6 Sunday.
  uint8_t weekDays = 127;
  int32_t position = 1;
  TTndString<char> bannerName;
  // The lobby category; empty for none.
  TTndString<char> gameType;
  // The whole banner object, for the banner page.
  CTndVariant data;
};

// The banners the operator's back office schedules ("pokerBODefined"):
// fetched with one GET after login, shown by their dates, week days and
// UTC hours and the player's jurisdiction, re-evaluated every full hour,
// retried five minutes after a failure. Owned by the banner service, which
// calls it under its lock from the main window's message thread and the
// carousel's; the timers run on the main window's render thread and the HTTP
// callbacks on the client's worker. One recursive mutex, shared with the
// timers and the callbacks, guards every member the three touch; a request
// generation tells a callback of a replaced or stopped request to do nothing.
class CTndPokerPromoBannersProviderPokerBODefinedBanners : public ITndPokerPromoBannersProvider {
 public:
  static constexpr int32_t kDefaultPriority = 100;
  static constexpr int64_t kRetryDelayMs = 300000;
  static constexpr uint64_t kMaxReplyBytes = 1024 * 1024;
  static constexpr size_t kMaxBanners = 500;

  explicit CTndPokerPromoBannersProviderPokerBODefinedBanners(const STndClientServicesContext& context);
  ~CTndPokerPromoBannersProviderPokerBODefinedBanners() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool IsActive() override;
  const TTndString<char>& GetId() override { return m_id; }
  int32_t GetType() override { return kPromoBannerTypeBackOffice; }
  bool CollectBanners(const TTndString<char>& category, bool includeNonCategorized,
                      std::vector<SPromoBannerEntry>& out) override;

  // True also when the bonus state needs no request.
  bool SendRequest();
  // The last reply's body as the banner list; false, the list kept, for a
  // body that is no object with a "banners" list.
  bool ParseReply();
  // Whether the banners shown now changed.
  bool UpdateActiveBanners();
  void ScheduleHourlyCheck();
  void NotifyBannersChanged();
  // The query's "platform" for a device platform number; the desktop client is 0.
  static const char* GetPlatformName(int32_t platform = 0);
  void ResolveTridoraBannerProvider();

 protected:
  // The body ParseReply reads next, as a 200 reply leaves it.
  void SetResponseBody(const TTndString<char>& body);

 private:
  struct SShared;

  void OnHourlyCheck();
  void OnRetryTimer();
  int64_t Now() const;
  ITndPokerAppDB* Store() const;
  bool ReadsBonusStateOk();
  static void OnHttpOperationCompleted(const std::weak_ptr<SShared>& shared, uint64_t generation,
                                       CTndHttpListener2* listener, int httpStatus);
  static void OnHttpOperationFailed(const std::weak_ptr<SShared>& shared, uint64_t generation, int transferCode,
                                    int httpStatus);

  STndClientServicesContext m_context;
  std::shared_ptr<SShared> m_shared;
  // The shared block's mutex, which the timers run under too.
  std::shared_ptr<std::recursive_mutex> m_lock;
  bool m_initialised = false;
  bool m_enabled = true;
  bool m_started = false;
  bool m_bonusStateOk = true;
  TTndString<char> m_id;
  int32_t m_priority = kDefaultPriority;
  TTndString<char> m_url;
  CTndVariant m_extraParams;
  TTndString<char> m_tridoraBannerProviderId;
  std::vector<TTndString<char>> m_excludeCategoriesFromAll;
  bool m_bannersInTridoraCategory = false;
  ITndPokerPromoBannersProvider* m_tridoraBannerProvider = nullptr;
  ITndPokerTokenData* m_tokenData = nullptr;
  TTndString<char> m_jurisdiction;
  IPromotionsHelperService* m_hub = nullptr;
  std::vector<SBackOfficeBanner> m_banners;
  std::vector<uint64_t> m_activeIndices;
  // Last: their work uses the members above.
  CTndGuardedDelayedCall m_hourlyCall;
  CTndGuardedDelayedCall m_retryCall;
};

// A banner object of the reply as its schedule; defaults for anything else.
SBackOfficeBanner TndReadBackOfficeBanner(const CTndVariant& element);

}  // namespace tndpokerlib
