#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace tndpokerlib {

class IPromotionsHelperService;
class ITndPokerTokenData;

// Who gets a package or an item: the monetary flags and the jurisdiction and
// country lists (the exclusion lists count only while the inclusion list is empty).
struct SPromotionPackageAudience {
  bool monetaryOnly = false;
  bool nonMonetaryOnly = false;
  std::vector<TTndString<char>> jurisdictions;
  std::vector<TTndString<char>> excludeJurisdictions;
  std::vector<TTndString<char>> countries;
  std::vector<TTndString<char>> excludeCountries;
};

struct SPromotionPackageItem {
  int64_t id = 0;
  uint64_t startTime = 0;
  uint64_t endTime = 0;
  SPromotionPackageAudience audience;
  // The item's object in the service's copy of its configuration.
  const CTndVariant* config = nullptr;
};

struct SPromotionPackage {
  int64_t id = 0;
  uint64_t startTime = 0;
  uint64_t endTime = 0;
  SPromotionPackageAudience audience;
  const CTndVariant* config = nullptr;
  // FNV-1a 64 of "packageId,itemId,..." over the applicable items.
  uint64_t signature = 0;
  std::vector<SPromotionPackageItem> items;
  // Worked out on first use; 0 = not yet.
  uint64_t itemsStart = 0;
  uint64_t itemsEnd = 0;
};

// The time-boxed promotion packages of the configuration: which of them and
// of their items apply to the player, the earliest one as the current
// package, timers for its start and end, and its values for the package
// overlay and the action button. Made by the container on 208200 between
// the hub and the banner service; its messages come on the main window's
// message thread, its timers on the main window's render thread, and the
// views ask from their own threads. One recursive mutex guards the current
// packages and the timers; the configuration is a copy of its own, so the
// values handed out stay valid while the service lives.
class CPromotionsPackageService : public IPromotionsPackageService {
 public:
  explicit CPromotionsPackageService(const STndClientServicesContext& context);
  ~CPromotionsPackageService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool IsPackageActive() override;
  bool GetPackageTimes(uint64_t& start, uint64_t& end) override;
  bool GetItemsTimeSpan(uint64_t& start, uint64_t& end) override;
  bool GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) override;
  uint32_t GetItemCount() override;
  bool GetItemTimes(int32_t index, uint64_t& start, uint64_t& end) override;
  bool GetItemValue(int32_t index, const TTndString<char>& key, const CTndVariant*& out) override;

  void ComputeApplicablePackages(std::vector<SPromotionPackage>& out);
  // True when the current package has started (its end timer is armed).
  bool ScheduleCurrentPackage();
  void RemoveCurrentPackage(bool scheduleNext);
  bool IsWeeklyNoticeDue();

 private:
  int64_t Now() const;
  ITndPokerAppDB* Store() const;
  void Post(uint32_t id);
  void OnStartTimer();
  void OnEndTimer();
  bool Applies(const SPromotionPackageAudience& audience, bool monetary, const TTndString<char>& jurisdiction,
               const TTndString<char>& country) const;
  bool ReadPackage(const CTndVariant& base, const CTndVariant* over, int64_t now);

  STndClientServicesContext m_context;
  std::shared_ptr<std::recursive_mutex> m_lock = std::make_shared<std::recursive_mutex>();
  bool m_initialised = false;
  bool m_started = false;
  bool m_hasCurrent = false;
  bool m_optInsKnown = false;
  // The section as Init found it; the packages point into it.
  CTndVariant m_section;
  std::vector<SPromotionPackage> m_packages;
  std::vector<SPromotionPackage> m_current;
  IPromotionsHelperService* m_hub = nullptr;
  ITndPokerTokenData* m_tokenData = nullptr;
  // Last: their work uses the members above.
  CTndGuardedDelayedCall m_startTimer{m_lock};
  CTndGuardedDelayedCall m_endTimer{m_lock};
};

}  // namespace tndpokerlib
