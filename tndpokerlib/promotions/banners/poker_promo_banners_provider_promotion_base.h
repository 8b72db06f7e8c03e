#pragma once

#include <vector>

#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

class IPromotionsHelperService;

// What the banners of one promotion item share: the configuration
// ("enabled", "priority", "promotionProviderId",
// "configKeyAllowedInOtherGameTypes"), the started state, the hub, and the
// 109018 announcement when IsActive changes on a message the kind listens to.
// The banner service owns it and calls it under its lock; no lock of its own.
class CTndPokerPromoBannersProviderPromotionBase : public ITndPokerPromoBannersProvider {
 public:
  CTndPokerPromoBannersProviderPromotionBase(const STndClientServicesContext& context, int32_t type);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Stop() override;
  const TTndString<char>& GetId() override { return m_id; }
  int32_t GetType() override { return m_type; }
  bool CollectBanners(const TTndString<char>& category, bool includeNonCategorized,
                      std::vector<SPromoBannerEntry>& out) override;

 protected:
  // Whether the message asks for IsActive again.
  virtual bool Reevaluates(uint32_t id, const CTndVariant& data) = 0;
  // The category this banner belongs to besides "all" (the empty text).
  virtual bool IsOwnCategory(const TTndString<char>& category) const = 0;
  // The kind's Init, after the common keys were read.
  virtual bool InitKind(const CTndVariant& entry) = 0;

  // initialised, enabled and started, and the player has nothing to opt in to.
  bool CommonActive() const;
  bool OptedIn() const;
  bool IsInitialised() const { return m_initialised; }
  bool IsStarted() const { return m_started; }
  bool IsEnabled() const { return m_enabled; }
  void SetStarted(bool started) { m_started = started; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  void SetInitialised(bool initialised) { m_initialised = initialised; }
  void SetLastActive(bool active) { m_lastActive = active; }
  const TTndString<char>& PromotionProviderId() const { return m_promotionProviderId; }
  IPromotionsHelperService* Hub() const { return m_hub; }
  const STndClientServicesContext& Context() const { return m_context; }

 private:
  STndClientServicesContext m_context;
  int32_t m_type;
  bool m_initialised = false;
  bool m_enabled = true;
  bool m_started = false;
  bool m_allowedInOtherGameTypes = true;
  bool m_lastActive = false;
  TTndString<char> m_id;
  TTndString<char> m_promotionProviderId;
  IPromotionsHelperService* m_hub = nullptr;
  SPromoBannerEntry m_banner;
};

}  // namespace tndpokerlib
