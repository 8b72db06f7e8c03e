#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_static_single_banner.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/record_members.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kDefaultPriority = 1000;

}  // namespace

int32_t TndBannerPriorityOf(const CTndVariant& value) {
  const CTndVariant& v = Resolved(value);
  if (v.GetType() == CTndVariant::TYPE_STRING) return static_cast<int32_t>(std::strtol(Text(v).c_str(), nullptr, 10));
  if (v.GetType() == CTndVariant::TYPE_BOOL) return v.ToBool() ? 1 : 0;
  if (v.GetType() == CTndVariant::TYPE_FLOAT || v.GetType() == CTndVariant::TYPE_DOUBLE) {
    const double number = std::trunc(v.ToDouble());
    // Out of range or not a number: no priority can be read.
    if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(number);
  }
  return IsNumberOrBool(v) ? v.ToInt32() : 0;
}

bool CTndPokerPromoBannersProviderStaticSingleBanner::Init(const CTndVariant& entry) {
  const CTndVariant* id = IsMap(entry) ? MemberPointer(entry, "id") : nullptr;
  if (id == nullptr) return false;
  m_id = Text(*id);
  const CTndVariant* enabled = MemberPointer(entry, "enabled");
  m_enabled = enabled == nullptr || enabled->ToBool();
  if (!m_enabled) return false;
  const CTndVariant* priority = MemberPointer(entry, "priority");
  m_banner.name = TTndString<char>("__") + m_id;
  m_banner.type = kPromoBannerTypeStaticSingle;
  m_banner.priority = priority != nullptr ? TndBannerPriorityOf(*priority) : kDefaultPriority;
  m_banner.order = 1;
  return true;
}

bool CTndPokerPromoBannersProviderStaticSingleBanner::CollectBanners(const TTndString<char>&, bool,
                                                                     std::vector<SPromoBannerEntry>& out) {
  if (!IsActive()) return false;
  out.push_back(m_banner);
  return true;
}

}  // namespace tndpokerlib
