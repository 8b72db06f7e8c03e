#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace tndpokerlib {

class ITndAppGlobalThemeService;

// A promotion that exists only through its configuration entry ("virtual":
// true) and its eligibility entry keyed by the provider id: its window, its
// markets and its priority come from there. One timer on the main window's
// juggler fires at the next boundary (the start, then the end) and
// announces the change with 111243; at the end the provider stops itself.
// The timer's work and the hub's Start and Stop share m_mutex (the timer's
// guard), so a Stop never races a firing timer.
class CVirtualPromoPromotionProviderBase : public TPromotionSingleItemProvider<IVirtualPromoPromotionProviderItem> {
 public:
  explicit CVirtualPromoPromotionProviderBase(const STndClientServicesContext& context);
  ~CVirtualPromoPromotionProviderBase() override;

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant& entry) override;
  bool Start() override;
  bool Stop() override;
  // Arms the timer for the next boundary.
  virtual void ScheduleTimer();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  bool IsMonetary() override { return m_monetary.load(); }
  int32_t GetPriority() override;
  int64_t GetEndTime() override { return IsActive() ? m_endTime.load() : 0; }
  bool GetIcon(TTndString<char>& out) override;
  bool GetTitle(TTndString<char>& out) override;
  bool GetSubTitle(TTndString<char>& out) override;
  bool GetReadMoreLinkId(TTndString<char>& out) override;
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return false; }

  bool GetTimeWindow(int64_t& start, int64_t& end) override;
  bool GetEntryValue(const TTndString<char>& key, const CTndVariant*& out) override;

 protected:
  const char* KindInterfaceId() const override;

 private:
  bool IsMarketAllowed();
  void OnTimer();
  ITndAppGlobalThemeService* ThemeService();

  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  std::atomic<int64_t> m_startTime{0};
  std::atomic<int64_t> m_endTime{0};
  std::atomic<bool> m_monetary{true};
  std::atomic<int32_t> m_priorityCache{kPromotionNoPriority};
  // Read by views between Start and Stop only.
  TndVariantPtr m_eligibilityEntry;
  TTndString<char> m_readMoreLinkId;
  TTndString<char> m_langIdPromoTitleNonMonetary;
  TTndString<char> m_promoTitleNonMonetary;
  TTndString<char> m_langIdPromoSubTitleNonMonetary;
  TTndString<char> m_promoSubTitleNonMonetary;
  std::atomic<ITndAppGlobalThemeService*> m_theme{nullptr};
  // Last, so that it stops before the members its work uses go.
  CTndGuardedDelayedCall m_timer{m_mutex};
};

}  // namespace tndpokerlib
