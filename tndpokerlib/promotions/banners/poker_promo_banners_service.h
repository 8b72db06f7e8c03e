#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

// The lobby's promotion banners: one provider per configured type, asked
// in id order for the banners of a category, a skip list of types asked only
// when the others give none, and the result sorted by priority and order
// with equal keys left in provider order. Made by the container on 208200
// after the hub, which its providers look up; owns the providers. The lock
// guards the providers; it is held while they are called (service, then
// provider), from the main window's message thread and the carousel's.
class CTndPokerPromoBannersService : public ITndPokerPromoBannersService {
 public:
  explicit CTndPokerPromoBannersService(const STndClientServicesContext& context);
  ~CTndPokerPromoBannersService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  ITndPokerPromoBannersProvider* GetProvider(const TTndString<char>& id) override;
  bool GetBanners(const TTndString<char>& category, bool includeNonCategorized,
                  std::vector<SPromoBannerEntry>& out) override;
  ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>& typeName, const CTndVariant& entry) override;

 private:
  STndClientServicesContext m_context;
  bool m_initialised = false;
  std::recursive_mutex m_lock;
  std::map<TTndString<char>, std::unique_ptr<ITndPokerPromoBannersProvider>> m_providers;
  std::vector<CTndVariant> m_skipTypes;
};

}  // namespace tndpokerlib
