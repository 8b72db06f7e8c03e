#include "app/dashboard/dashboard_widget_provider_loyalty.h"

#include <cmath>
#include <string>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

const CTndVariant& Empty() {
  static const CTndVariant kEmpty{};
  return kEmpty;
}

// A single-precision product truncated to int32, held at the range; NaN is 0.
int64_t Truncated(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float FloatOf(const CTndVariant& value) {
  const float number = value.ToFloat();
  return std::isfinite(number) ? number : 0.0f;
}

// Progress through a level; a level without span shows none until its end.
float Progress(int64_t points, int64_t start, int64_t end) {
  if (end == start) return points >= end ? 1.0f : 0.0f;
  const float progress = static_cast<float>(points - start) / static_cast<float>(end - start);
  return progress > 1.0f ? 1.0f : progress;
}

}  // namespace

CDashboardWidgetProviderLoyalty::CDashboardWidgetProviderLoyalty(STndDashboardContext context)
    : CDashboardWidgetProviderByNotExistedSettingsKeys(std::move(context)) {
  m_loyaltyTable =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBLoyaltyFrTable>(Store(), tndpokerlib::kLoyaltyFrTableGuid);
  if (Context().findService) {
    m_promotionsHub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
        Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  }
}

bool CDashboardWidgetProviderLoyalty::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderLoyaltyInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderLoyalty*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderLoyalty::OnStart() {
  if (m_loyaltyTable == nullptr) return false;
  NotifyReady();
  m_loyaltyTable->Refresh(false);
  return true;
}

void CDashboardWidgetProviderLoyalty::OnStop() {
  const std::lock_guard lock(m_dataMutex);
  const int64_t points = m_data.points;
  m_data = SDashboardLoyaltySnapshot();
  // The points are not among the values a stop clears.
  m_data.points = points;
}

int32_t CDashboardWidgetProviderLoyalty::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  if (!IsActive()) return -1;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED) {
    const int32_t before = GetLevel();
    UpdateLoyaltyData();
    if (GetLevel() > 0) {
      if (before == 0) NotifyReady();
      NotifyDataChanged();
    }
    return -1;
  }
  return CDashboardWidgetProviderByNotExistedSettingsKeys::OnMessage(sender, id, data);
}

bool CDashboardWidgetProviderLoyalty::IsReady() { return IsActive() && GetLevel() > 0; }

bool CDashboardWidgetProviderLoyalty::IsVisible() {
  return CDashboardWidgetProviderByNotExistedSettingsKeys::IsVisible() && GetOptInBlock() == 0;
}

int32_t CDashboardWidgetProviderLoyalty::GetOptInBlock() {
  if (m_promotionsHub == nullptr || !m_promotionsHub->AreOptInsKnown()) return 0;
  return m_promotionsHub->GetOptInState("newloyalty");
}

void CDashboardWidgetProviderLoyalty::UpdateLoyaltyData() {
  if (m_loyaltyTable == nullptr) return;
  CTndVariant record;
  m_loyaltyTable->GetData(record);
  UpdateLoyaltyData(m_loyaltyTable->GetLoyaltyLevel(), record);
}

void CDashboardWidgetProviderLoyalty::UpdateLoyaltyData(int32_t level, const CTndVariant& record) {
  const std::lock_guard lock(m_dataMutex);
  SDashboardLoyaltySnapshot& d = m_data;
  d.level = level;
  d.nextLevel = 0;
  d.levelProgress = 0;
  const CTndVariant* levels = TndRecord::MemberPointerAt(record, {"rewards", "loyaltyLevels"});
  if (level < 1 || levels == nullptr) return;
  const TndVariantVector& entries = TndRecord::Elements(*levels);
  const auto count = static_cast<int64_t>(entries.size());
  const auto entry = [&](int64_t index) -> const CTndVariant& {
    return entries[static_cast<size_t>(index)] ? *entries[static_cast<size_t>(index)] : Empty();
  };
  if (level != count) d.nextLevel = level == INT32_MAX ? 0 : level + 1;
  // A factor the server sends malformed counts as absent.
  double factor = 1.0;
  if (TndRecord::ReadNumberMember(record, "pointsValueMultiplier", factor) != TndRecord::ENumberRead::FOUND ||
      !std::isfinite(static_cast<float>(factor))) {
    factor = 1.0;
  }
  const auto m = static_cast<float>(factor);
  if (const CTndVariant* multiplier = TndRecord::MemberPointer(record, "pointMultiplier")) {
    d.pointMultiplier = FloatOf(*multiplier);
  }
  if (const CTndVariant* toNext = TndRecord::MemberPointer(record, "pointsToNextStep")) {
    d.pointsToNextStep = Truncated(FloatOf(*toNext) * m);
  }
  d.points = 0;
  if (const CTndVariant* points = TndRecord::MemberPointer(record, "points"))
    d.points = Truncated(FloatOf(*points) * m);
  d.levelStartPoints = 0;
  d.nextLevelPoints = 0;
  const int64_t index = static_cast<int64_t>(level) - 1;
  if (level >= 2 && index - 1 < count) {
    d.levelStartPoints = Truncated(FloatOf(TndRecord::Member(entry(index - 1), "levelUpPoints")) * m);
  }
  if (index < count) {
    d.nextLevelPoints = Truncated(FloatOf(TndRecord::Member(entry(index), "levelUpPoints")) * m);
    const int32_t currentStep = TndRecord::Int32Member(record, "currentStep");
    d.currentStepPrizes.clear();
    d.steps.clear();
    const TndVariantVector& steps = TndRecord::Elements(TndRecord::Member(entry(index), "stepPrizes"));
    for (size_t i = 0; i < steps.size(); ++i) {
      const CTndVariant& step = steps[i] ? *steps[i] : Empty();
      SDashboardLoyaltyStep listed;
      listed.fraction = FloatOf(TndRecord::Element(step, 0)) / 100.0f;
      listed.points = Truncated(static_cast<float>(d.nextLevelPoints - d.levelStartPoints) * listed.fraction +
                                static_cast<float>(d.levelStartPoints));
      const TndVariantVector& prizes = TndRecord::Elements(TndRecord::Element(step, 1));
      for (size_t j = 0; j < prizes.size(); ++j) {
        const CTndVariant& prize = prizes[j] ? *prizes[j] : Empty();
        const TTndString<char>& text = TndRecord::Text(TndRecord::Element(prize, 0));
        if (j == 0) {
          listed.prizeText = text;
          listed.prizeValue = static_cast<int32_t>(Truncated(FloatOf(TndRecord::Element(prize, 1))));
        }
        if (static_cast<int64_t>(i) == currentStep) {
          if (j > 0) d.currentStepPrizes += "\n";
          d.currentStepPrizes += text;
        }
      }
      if (i + 1 < steps.size()) d.steps.push_back(std::move(listed));
    }
  }
  if (level < count) {
    if (const CTndVariant* next = TndRecord::MemberPointer(entry(level), "pointMultiplier")) {
      d.nextLevelPointMultiplier = FloatOf(*next);
    }
  }
  d.levelProgress = Progress(d.points, d.levelStartPoints, d.nextLevelPoints);
}

SDashboardLoyaltySnapshot CDashboardWidgetProviderLoyalty::GetSnapshot() {
  const std::lock_guard lock(m_dataMutex);
  return m_data;
}

int32_t CDashboardWidgetProviderLoyalty::GetLevel() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.level;
}

float CDashboardWidgetProviderLoyalty::GetPointMultiplier() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.pointMultiplier;
}

int64_t CDashboardWidgetProviderLoyalty::GetLevelStartPoints() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.levelStartPoints;
}

int32_t CDashboardWidgetProviderLoyalty::GetNextLevel() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.nextLevel;
}

float CDashboardWidgetProviderLoyalty::GetNextLevelPointMultiplier() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.nextLevelPointMultiplier;
}

int64_t CDashboardWidgetProviderLoyalty::GetNextLevelPoints() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.nextLevelPoints;
}

float CDashboardWidgetProviderLoyalty::GetLevelProgress() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.levelProgress;
}

int64_t CDashboardWidgetProviderLoyalty::GetPoints() {
  const std::lock_guard lock(m_dataMutex);
  return m_data.points;
}

bool CDashboardWidgetProviderLoyalty::GetCurrentStep(int64_t& pointsToNextStep, TTndString<char>& prizes) {
  const std::lock_guard lock(m_dataMutex);
  pointsToNextStep = m_data.pointsToNextStep;
  prizes = m_data.currentStepPrizes;
  return true;
}

bool CDashboardWidgetProviderLoyalty::GetSteps(std::vector<SDashboardLoyaltyStep>& out) {
  const std::lock_guard lock(m_dataMutex);
  out = m_data.steps;
  return true;
}
