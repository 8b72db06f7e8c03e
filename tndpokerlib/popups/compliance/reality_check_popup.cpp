#include "tndpokerlib/popups/compliance/reality_check_popup.h"

#include <algorithm>
#include <optional>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr const char* kPeriodNames[3] = {"daily", "weekly", "monthly"};
constexpr const char* kContainerNames[3] = {"realityCheckPopupContainerDailySessionLimit",
                                            "realityCheckPopupContainerWeeklySessionLimit",
                                            "realityCheckPopupContainerMonthlySessionLimit"};
constexpr const char* kTextNames[3] = {"realityCheckPopupTextDailySessionLimit",
                                       "realityCheckPopupTextWeeklySessionLimit",
                                       "realityCheckPopupTextMonthlySessionLimit"};
constexpr const char* kProgressNames[3] = {"realityCheckPopupProgressCtrlDaily", "realityCheckPopupProgressCtrlWeekly",
                                           "realityCheckPopupProgressCtrlMonthly"};

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

int64_t Amount(const CTndVariant* value) { return TndReadRemoteCount(value).value_or(0); }

// Amounts may be negative (a loss as winloss); they come as numbers or text.
int64_t SignedAmount(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const char* text = value->GetStringRef().c_str();
    const bool negative = *text == '-';
    CTndVariant digits;
    digits.SetString(negative ? text + 1 : text);
    const int64_t magnitude = Amount(&digits);
    return negative ? -magnitude : magnitude;
  }
  return value->IsNumber() ? value->ToInt64() : 0;
}

TTndString<char> CurrencyOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

}  // namespace

CRealityCheckPopup::CRealityCheckPopup() = default;
CRealityCheckPopup::~CRealityCheckPopup() = default;

bool CRealityCheckPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || TndIsStageRoot(root.get())) return false;
  libvint::IStage* stage = root->GetStage();
  m_name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  if (const CTndVariant* configuration = TndRecord::MemberPointer(definitions, "defRealityCheckPopupConfiguration")) {
    ReadConfiguration(*configuration);
  }
  const CTndStageLock lock(stage);
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  FindControls(stage, root.get());
  m_stage = stage;
  m_root = root;
  return true;
}

bool CRealityCheckPopup::ReadConfiguration(const CTndVariant& record) {
  const CTndVariant* ranges = TndRecord::MemberPointer(record, "circleRanges");
  if (ranges == nullptr || ranges->GetType() != CTndVariant::TYPE_VECTOR) return true;
  for (const TndVariantPtr& entry : ranges->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 3) continue;
    const TndVariantVector& values = entry->GetVector();
    m_ranges.push_back({static_cast<float>(TndDefinitionInteger(*values[0])) / 100.0f,
                        static_cast<float>(TndDefinitionInteger(*values[1])) / 100.0f,
                        TndDefinitionColor(*values[2], 0)});
  }
  return true;
}

void CRealityCheckPopup::FindControls(libvint::IStage* stage, libvint::IDisplayObject* root) {
  if (stage == nullptr || root == nullptr) return;
  m_continue = Named(stage, "realityCheckPopupButtonOk");
  m_finish = Named(stage, "realityCheckPopupButtonFinish");
  m_duration = TndTextFieldOf(stage->FindObjectByName("realityCheckPopupTextDuration"));
  m_winAmount = TndTextFieldOf(stage->FindObjectByName("realityCheckPopupTextWinAmount"));
  m_sessionLimit = Named(stage, "realityCheckPopupContainerSessionLimit");
  m_timeRemaining = TndTextFieldOf(stage->FindObjectByName("realityCheckPopupTextTimeRemainingValue"));
  for (size_t i = 0; i < m_periods.size(); ++i) {
    m_periods[i].container = Named(stage, kContainerNames[i]);
    m_periods[i].text = TndTextFieldOf(stage->FindObjectByName(kTextNames[i]));
    m_periods[i].progress = dynamic_cast<CCircleProgressBar*>(stage->FindObjectByName(kProgressNames[i]));
  }
}

bool CRealityCheckPopup::Show(bool show) {
  const std::shared_ptr<libvint::IDisplayObject> root = m_root.lock();
  if (!root) return false;
  const CTndStageLock lock(m_stage);
  if (show || !m_shown) return false;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  m_timePlayed.clear();
  m_money.clear();
  for (SPeriod& period : m_periods) {
    period.limitText.clear();
    period.limit = 0;
    period.remaining = 0;
  }
  return false;
}

void CRealityCheckPopup::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared(m_name);
  if (!root) return;
  const CTndStageLock lock(stage);
  m_root = root;
  if (m_shown) {
    m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
    FindControls(stage, root.get());
    UpdateLimits();
    UpdateTexts();
  }
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(m_shown);
}

TTndString<char> CRealityCheckPopup::AmountText(int64_t amount, int64_t euroAmount,
                                                const TTndString<char>& currency) const {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  TTndString<char> text = formatter != nullptr ? formatter->FormatEuro(euroAmount, 1) : TTndString<char>();
  if (amount != euroAmount) {
    text += TTndString<char>::Format(" (%.2f %s)", static_cast<double>(amount) / 100.0, currency.c_str());
  }
  return text;
}

void CRealityCheckPopup::OnTrigger(const CTndVariant& data) {
  const CTndStageLock lock(m_stage);
  const CTndVariant* operatorFigures = TndRecord::MemberPointer(data, "operator");
  m_timePlayed.clear();
  const CTndVariant* duration =
      operatorFigures != nullptr ? TndRecord::MemberPointer(*operatorFigures, "duration") : nullptr;
  if (duration == nullptr) duration = TndRecord::MemberPointer(data, "sessionlength");
  if (const std::optional<int64_t> seconds = TndReadRemoteCount(duration)) {
    m_timePlayed = TndFillPlaceholders(TndLocalizedText("realityCheck.popup.timePlayed"),
                                       {TTndString<char>::Format("%lld", static_cast<long long>(*seconds / 60))});
  }
  m_money.clear();
  const TTndString<char> currency = CurrencyOf(TndRecord::MemberPointer(data, "currency"));
  TTndString<char> codeA = currency;
  TTndString<char> codeB = currency;
  int64_t first = 0;
  int64_t firstEuro = 0;
  int64_t second = 0;
  int64_t secondEuro = 0;
  const CTndVariant* winloss =
      operatorFigures != nullptr ? TndRecord::MemberPointer(*operatorFigures, "winloss") : nullptr;
  const CTndVariant* wagered =
      operatorFigures != nullptr ? TndRecord::MemberPointer(*operatorFigures, "wagered") : nullptr;
  if (winloss != nullptr) {
    codeA = CurrencyOf(TndRecord::MemberPointer(*winloss, "currencycode"));
    first = SignedAmount(TndRecord::MemberPointer(*winloss, "amount"));
    firstEuro = SignedAmount(TndRecord::MemberPointer(*winloss, "euramount"));
  } else {
    first = SignedAmount(TndRecord::MemberPointer(data, "win"));
    firstEuro = SignedAmount(TndRecord::MemberPointer(data, "eurwin"));
  }
  if (wagered != nullptr) {
    codeB = CurrencyOf(TndRecord::MemberPointer(*wagered, "currencycode"));
    second = SignedAmount(TndRecord::MemberPointer(*wagered, "amount"));
    secondEuro = SignedAmount(TndRecord::MemberPointer(*wagered, "euramount"));
  } else {
    second = SignedAmount(TndRecord::MemberPointer(data, "loss"));
    secondEuro = SignedAmount(TndRecord::MemberPointer(data, "eurloss"));
  }
  const char* moneyId = wagered != nullptr ? "realityCheck.popup.winLooseWagerAmount" : "realityCheck.popup.wonAmount";
  m_money = TndFillPlaceholders(TndLocalizedText(moneyId),
                                {AmountText(first, firstEuro, codeA), AmountText(second, secondEuro, codeB)});
  const CTndVariant* session = TndRecord::MemberPointerAt(data, {"limits", "session"});
  for (size_t i = 0; session != nullptr && i < m_periods.size(); ++i) {
    const CTndVariant* period = TndRecord::MemberPointer(*session, kPeriodNames[i]);
    if (period == nullptr) continue;
    // Malformed or negative figures count as absent.
    if (const std::optional<int64_t> limit = TndReadRemoteCount(TndRecord::MemberPointer(*period, "limit"))) {
      m_periods[i].limit = static_cast<uint64_t>(*limit);
      m_periods[i].limitText =
          TTndString<char>::Format("%.1f%s", static_cast<double>(*limit) / 3600.0, TndLocalizedText("units.h").c_str());
    }
    if (const std::optional<int64_t> remaining = TndReadRemoteCount(TndRecord::MemberPointer(*period, "remaining"))) {
      m_periods[i].remaining = static_cast<uint64_t>(*remaining);
    }
  }
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  const std::shared_ptr<libvint::IDisplayObject> root = m_root.lock();
  if (orientation != m_orientation) {
    m_orientation = orientation;
    FindControls(m_stage, root.get());
  }
  UpdateLimits();
  UpdateTexts();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(true);
  m_shown = true;
}

void CRealityCheckPopup::UpdateTexts() {
  const auto apply = [](libvint::CTextField* field, const TTndString<char>& text) {
    if (field == nullptr) return;
    if (!text.empty()) field->SetText(text);
    field->SetVisible(!text.empty());
  };
  apply(m_duration, m_timePlayed);
  apply(m_winAmount, m_money);
}

void CRealityCheckPopup::UpdateLimits() {
  if (m_sessionLimit == nullptr) return;
  bool any = false;
  uint64_t smallest = 2147483647;
  for (SPeriod& period : m_periods) {
    const bool present = !period.limitText.empty();
    if (present && period.container != nullptr) {
      TndSetFieldText(period.text, period.limitText);
      if (period.progress != nullptr) {
        period.progress->SetProgress(GetUsedFraction(period.limit, period.remaining));
        uint32_t color = 0;
        period.progress->SetColor(GetRangeColor(color, period.limit, period.remaining));
      }
    }
    TndSetShown(period.container, present);
    if (present) {
      any = true;
      smallest = std::min(smallest, period.remaining);
    }
  }
  m_sessionLimit->SetVisible(any);
  if (!any || m_timeRemaining == nullptr) return;
  m_timeRemaining->SetText(TndFormatDuration(smallest, false, false));
}

float CRealityCheckPopup::GetUsedFraction(uint64_t limit, uint64_t remaining) {
  if (limit == 0 || remaining > limit) return 1.0f;
  return std::min(1.0f, static_cast<float>(limit - remaining) / static_cast<float>(limit));
}

uint32_t CRealityCheckPopup::GetRangeColor(uint32_t& color, uint64_t limit, uint64_t remaining) {
  const float ratio = limit == 0 ? 0.01f : static_cast<float>(remaining) / static_cast<float>(limit);
  color = 0;
  for (const SRange& range : m_ranges) {
    if (range.lower <= ratio && ratio <= range.upper) {
      color = range.color;
      break;
    }
  }
  return color;
}

int32_t CRealityCheckPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER) {
      if (!m_root.expired()) OnTrigger(data);
      return 0;
    }
    if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED || id == VRM_TNDPOKERLIB_REALITY_CHECK_CONTINUE ||
        id == VRM_TNDPOKERLIB_REALITY_CHECK_QUIT)
      Show(false);
    return -1;
  }
  if (id != kClick || !m_shown) return -1;
  if (TndIsSender(sender, m_continue)) {
    Show(false);
    TndPostToEveryWindow(VRM_TNDPOKERLIB_REALITY_CHECK_CONTINUE, CTndVariant());
    return 0;
  }
  if (TndIsSender(sender, m_finish)) {
    Show(false);
    TndPostToEveryWindow(VRM_TNDPOKERLIB_REALITY_CHECK_QUIT, CTndVariant());
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
