#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/record_members.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_poker_bo_defined_banners.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_static_single_banner.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_tridora21_promo.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_tridora_promo.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr const char* kSectionKey = "promoBannersService";

// A skip-list element as a type number: a text by its leading decimal number.
int32_t TypeNumberOf(const CTndVariant& value) {
  const CTndVariant& v = Resolved(value);
  if (v.GetType() == CTndVariant::TYPE_STRING) return static_cast<int32_t>(std::strtol(Text(v).c_str(), nullptr, 10));
  return IsNumberOrBool(v) ? v.ToInt32() : 0;
}

}  // namespace

CTndPokerPromoBannersService::CTndPokerPromoBannersService(const STndClientServicesContext& context)
    : m_context(context) {}

CTndPokerPromoBannersService::~CTndPokerPromoBannersService() { Shutdown(); }

ITndPokerPromoBannersProvider* CTndPokerPromoBannersService::CreateProvider(const TTndString<char>& typeName,
                                                                            const CTndVariant& entry) {
  std::unique_ptr<ITndPokerPromoBannersProvider> provider;
  if (typeName == "singleStatic") {
    provider = std::make_unique<CTndPokerPromoBannersProviderStaticSingleBanner>();
  } else if (typeName == "tridoraPromo") {
    provider = std::make_unique<CTndPokerPromoBannersProviderTridoraPromo>(m_context);
  } else if (typeName == "tridora21") {
    provider = std::make_unique<CTndPokerPromoBannersProviderTridora21Promo>(m_context);
  } else if (typeName == "pokerBODefined") {
    provider = std::make_unique<CTndPokerPromoBannersProviderPokerBODefinedBanners>(m_context);
  }
  if (provider == nullptr || !provider->Init(entry)) return nullptr;
  return provider.release();
}

bool CTndPokerPromoBannersService::Init(const CTndVariant& configuration) {
  if (m_initialised || !IsMap(configuration)) return false;
  const CTndVariant& section = Member(configuration, kSectionKey);
  const TndVariantVector& entries = ListMember(section, "providers");
  if (!IsMap(section) || entries.empty()) return false;
  for (const TndVariantPtr& entry : entries) {
    if (entry == nullptr) continue;
    const TTndString<char> id = TextMember(*entry, "id");
    std::unique_ptr<ITndPokerPromoBannersProvider> provider(CreateProvider(id, *entry));
    if (provider == nullptr) continue;
    const std::lock_guard lock(m_lock);
    std::unique_ptr<ITndPokerPromoBannersProvider>& slot = m_providers[id];
    if (slot != nullptr) slot->Shutdown();
    slot = std::move(provider);
  }
  const std::lock_guard lock(m_lock);
  if (m_providers.empty()) return false;
  // Another kind than a list is ignored.
  for (const TndVariantPtr& type : ListMember(section, "skipProviderTypesWhenDataExists"))
    if (type != nullptr) m_skipTypes.push_back(*type);
  m_initialised = true;
  return true;
}

void CTndPokerPromoBannersService::Shutdown() {
  Stop();
  const std::lock_guard lock(m_lock);
  for (auto& [id, provider] : m_providers) provider->Shutdown();
  m_providers.clear();
  m_initialised = false;
}

bool CTndPokerPromoBannersService::Start() {
  const std::lock_guard lock(m_lock);
  if (!m_initialised || m_providers.empty()) return false;
  for (auto& [id, provider] : m_providers) provider->Start();
  return true;
}

bool CTndPokerPromoBannersService::Stop() {
  const std::lock_guard lock(m_lock);
  if (!m_initialised || m_providers.empty()) return false;
  for (auto& [id, provider] : m_providers) provider->Stop();
  return true;
}

ITndPokerPromoBannersProvider* CTndPokerPromoBannersService::GetProvider(const TTndString<char>& id) {
  const std::lock_guard lock(m_lock);
  if (!m_initialised) return nullptr;
  auto found = m_providers.find(id);
  return found == m_providers.end() ? nullptr : found->second.get();
}

bool CTndPokerPromoBannersService::GetBanners(const TTndString<char>& category, bool includeNonCategorized,
                                              std::vector<SPromoBannerEntry>& out) {
  const std::lock_guard lock(m_lock);
  if (!m_initialised) return false;
  std::vector<int32_t> skip;
  for (const CTndVariant& type : m_skipTypes) skip.push_back(TypeNumberOf(type));
  const auto skipped = [&](ITndPokerPromoBannersProvider& provider) {
    return std::find(skip.begin(), skip.end(), provider.GetType()) != skip.end();
  };
  for (auto& [id, provider] : m_providers)
    if (provider->IsActive() && !skipped(*provider)) provider->CollectBanners(category, includeNonCategorized, out);
  // The skipped types are the fallback when there is no banner otherwise.
  if (!skip.empty() && out.empty()) {
    for (auto& [id, provider] : m_providers)
      if (provider->IsActive() && skipped(*provider)) provider->CollectBanners(category, includeNonCategorized, out);
  }
  // Stable: equal keys keep the provider order.
  std::stable_sort(out.begin(), out.end(), [](const SPromoBannerEntry& a, const SPromoBannerEntry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  });
  return !out.empty();
}

int32_t CTndPokerPromoBannersService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(m_lock);
  if (!m_initialised) return -1;
  for (auto& [providerId, provider] : m_providers)
    if (provider->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

}  // namespace tndpokerlib
