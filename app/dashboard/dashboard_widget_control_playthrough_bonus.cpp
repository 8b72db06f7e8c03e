#include "app/dashboard/dashboard_widget_control_playthrough_bonus.h"

#include <ctime>
#include <string>

#include "app/dashboard/dashboard_values.h"
#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/quad.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

constexpr uint32_t kLanguageLoaded = 4108;

// A colour from the definition; text, negative or oversized values keep the default.
void ReadColour(const CTndVariant& data, const char* key, uint32_t& colour) {
  uint32_t value = 0;
  if (TndRecord::ReadNumber(TndRecord::MemberPointer(&data, key), value) == TndRecord::ENumberRead::FOUND)
    colour = value;
}

void ReadText(const CTndVariant& data, const char* key, TTndString<char>& text) {
  const CTndVariant* value = TndRecord::MemberPointer(&data, key);
  if (value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) text = value->GetStringRef();
}

void SetShare(libvint::CDisplayObject* object, float width, const float* left) {
  libvint::CLayoutParams* params = object != nullptr ? object->GetLayoutParams() : nullptr;
  if (params == nullptr) return;
  params->m_widthFraction = width;
  if (left != nullptr) params->m_leftMarginValue = *left;
  params->m_changed = true;
  object->RequestLayout();
}

}  // namespace

CDashboardWidgetControlPlaythroughBonus::CDashboardWidgetControlPlaythroughBonus(
    tndpokerlib::CTndPokerCurrencyFormatter* formatter)
    : m_formatter(formatter), m_serverNow([] {
        return TndDashboardSaturatingSum(platform::clock::WallUnixSeconds(), TndServerClockOffset.load());
      }) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

int32_t CDashboardWidgetControlPlaythroughBonus::FirstShownStep(int32_t steps, int32_t rows, int32_t current) {
  if (steps <= rows || current <= 0) return 0;
  const int32_t first = current - 1;
  return first + rows > steps ? steps - rows : first;
}

bool CDashboardWidgetControlPlaythroughBonus::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  ReadColour(data, "colorStepItemNormal", m_colorStepItemNormal);
  ReadColour(data, "colorStepItemCurrent", m_colorStepItemCurrent);
  ReadColour(data, "colorStepItemCompleted", m_colorStepItemCompleted);
  ReadText(data, "langIdExpiresOnLabel", m_langIdExpiresOnLabel);
  ReadText(data, "langIdExpiresInLabel", m_langIdExpiresInLabel);
  ReadText(data, "langIdExpiresInLessDaysValue", m_langIdExpiresInLessDaysValue);
  ReadText(data, "langIdExpiresInLessHoursValue", m_langIdExpiresInLessHoursValue);
  ReadText(data, "langIdPrefixMonthAbbrev", m_langIdPrefixMonthAbbrev);
  if (const CTndVariant* patterns = TndRecord::MemberPointer(&data, "itemChildrenPatterns")) m_itemPatterns = patterns;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderPlaythroughBonusInterfaceId, &found))
    return false;
  m_bonus = static_cast<IDashboardWidgetProviderPlaythroughBonus*>(found);
  return true;
}

void CDashboardWidgetControlPlaythroughBonus::OnLayoutCreated(libvint::IStage*, int32_t orientation, SLayout& layout) {
  auto& bonus = static_cast<SBonusLayout&>(layout);
  bonus.activeBonus = FindUnder(layout, "ContainerActiveBonus");
  bonus.expires = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextExpires"));
  bonus.progress = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextProgress"));
  const CTndVariant* patterns = TndRecord::MemberPointer(m_itemPatterns, orientation == 2 ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    const std::string name = "ProgressItem" + std::to_string(n);
    libvint::CDisplayObject* container = FindUnder(layout, name.c_str());
    if (container == nullptr) break;
    SRow row;
    row.container = container;
    row.completed = ChildByPattern(container, patterns, "objCompletedIndicator");
    row.value = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textStepValue"));
    row.progress = dynamic_cast<libvint::CQuad*>(ChildByPattern(container, patterns, "quadStepProgress"));
    bonus.rows.push_back(row);
  }
}

void CDashboardWidgetControlPlaythroughBonus::LocalizeTexts(bool force) {
  if (m_localizer == nullptr) return;
  const TTndString<char> language = m_localizer->GetLanguage();
  // The first time too: an engine without a language yet names it empty.
  if (m_localized && language == m_language && !force) return;
  m_localized = true;
  m_language = language;
  const auto text = [&](const TTndString<char>& id, TTndString<char>& out) {
    if (!id.empty()) out = m_localizer->GetText(id, true);
  };
  text(m_langIdExpiresOnLabel, m_textExpiresOn);
  text(m_langIdExpiresInLabel, m_textExpiresIn);
  text(m_langIdExpiresInLessDaysValue, m_textLessDays);
  text(m_langIdExpiresInLessHoursValue, m_textLessHours);
  if (m_langIdPrefixMonthAbbrev.empty()) return;
  for (int32_t month = 1; month <= 12; ++month)
    m_monthAbbrev[static_cast<size_t>(month - 1)] =
        m_localizer->GetText(m_langIdPrefixMonthAbbrev + TTndString<char>::Format("%d", month), true);
}

TTndString<char> CDashboardWidgetControlPlaythroughBonus::ExpiryText(uint64_t expiry) const {
  const int64_t now = m_serverNow ? m_serverNow() : 0;
  const int64_t end = expiry > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(expiry);
  TTndString<char> label = m_textExpiresIn;
  TTndString<char> value;
  if (now < end) {
    const int64_t left = end - now;
    const auto up = [&](int64_t unit) {
      return TTndString<char>::Format("%lld", static_cast<long long>((left + unit - 1) / unit));
    };
    if (left < static_cast<int64_t>(m_hoursLimit) * 3600) {
      value = TTndString<char>::FormatIndexedArgs(m_textLessHours.c_str(), up(3600).c_str());
    } else if (left < static_cast<int64_t>(m_daysLimit) * 86400) {
      value = TTndString<char>::FormatIndexedArgs(m_textLessDays.c_str(), up(86400).c_str());
    }
  }
  if (value.empty()) {
    const time_t when = static_cast<time_t>(end);
    tm fields{};
    if (gmtime_r(&when, &fields) != nullptr && fields.tm_mon >= 0 && fields.tm_mon < 12)
      value =
          TTndString<char>::Format("%s %d", m_monthAbbrev[static_cast<size_t>(fields.tm_mon)].c_str(), fields.tm_mday);
    label = m_textExpiresOn;
  }
  return TTndString<char>::Format("%s %s", label.c_str(), value.c_str());
}

void CDashboardWidgetControlPlaythroughBonus::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SBonusLayout*>(CurrentLayout());
  if (layout == nullptr || m_bonus == nullptr) return;
  tndpokerlib::SPlaythroughBonusDBTableRecord bonus;
  bool has = m_bonus->GetBonus(bonus);
  std::vector<int64_t> amounts;
  std::vector<int64_t> rewards;
  for (const TndVariantPtr& step : bonus.steps) {
    int64_t amount = 0;
    int64_t reward = 0;
    if (step) {
      TndRecord::ReadNumber(&TndRecord::Element(*step, 0), amount);
      TndRecord::ReadNumber(&TndRecord::Element(*step, 1), reward);
    }
    amounts.push_back(amount);
    rewards.push_back(reward);
  }
  const size_t current = bonus.currentStep;
  // A current step outside the steps, or one that releases nothing, has no progress to show.
  has = has && current < amounts.size() && amounts[current] > 0;
  if (has) {
    int64_t done = 0;
    for (size_t s = 0; s < current; ++s) done = TndDashboardSaturatingSum(done, amounts[s]);
    const float share =
        static_cast<float>(TndDashboardSaturatingSum(bonus.progress, -done)) / static_cast<float>(amounts[current]);
    if (layout->progress != nullptr && m_localizer != nullptr) {
      const TTndString<char> percent = TTndString<char>::Format("%.2f%%", static_cast<double>(share * 100.0f));
      const TTndString<char> reward = m_formatter != nullptr ? m_formatter->FormatAmount(rewards[current], 1) : "";
      layout->progress->SetText(TTndString<char>::FormatIndexedArgs(
          m_localizer->GetText("dashboardView.widget.playthroughBonus.progress", true).c_str(), percent.c_str(),
          reward.c_str()));
    }
    FillRows(*layout, rewards, static_cast<int32_t>(current), share);
    if (layout->expires != nullptr) layout->expires->SetText(ExpiryText(bonus.expires));
  }
  if (layout->activeBonus != nullptr) layout->activeBonus->SetVisible(has);
}

void CDashboardWidgetControlPlaythroughBonus::FillRows(SBonusLayout& layout, const std::vector<int64_t>& rewards,
                                                       int32_t current, float share) {
  const int32_t rows = static_cast<int32_t>(layout.rows.size());
  const int32_t steps = static_cast<int32_t>(rewards.size());
  const float gap = steps >= 2 ? 0.1f / static_cast<float>(steps - 1) : 0.0f;
  const float width = steps >= 2 ? 1.0f / static_cast<float>(steps) - gap : 1.0f;
  int32_t s = FirstShownStep(steps, rows, current);
  for (int32_t r = 0; r < rows; ++r, ++s) {
    SRow& row = layout.rows[static_cast<size_t>(r)];
    if (s >= steps) {
      row.container->SetVisible(false);
      continue;
    }
    if (row.value != nullptr && m_formatter != nullptr)
      row.value->SetText(m_formatter->FormatAmount(rewards[static_cast<size_t>(s)], 1));
    const bool completed = s < current;
    if (row.value != nullptr)
      row.value->SetColor(completed      ? m_colorStepItemCompleted
                          : s == current ? m_colorStepItemCurrent
                                         : m_colorStepItemNormal);
    if (row.completed != nullptr) row.completed->SetVisible(completed);
    if (row.progress != nullptr) {
      if (s <= current) {
        const float filled = completed ? 1.0f : share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
        SetShare(row.progress, filled, nullptr);
      }
      row.progress->SetVisible(s <= current);
    }
    SetShare(row.container, width, s != 0 ? &gap : nullptr);
    row.container->SetVisible(true);
  }
}

int32_t CDashboardWidgetControlPlaythroughBonus::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant& data) {
  if (id == kLanguageLoaded && IsShown() && Stage() != nullptr && CurrentLayout() != nullptr) {
    tndpokerlib::CTndStageLock lock(Stage());
    LocalizeTexts(true);
    RefreshContent();
  }
  return CDashboardViewWidgetControlBase::OnMessage(sender, id, data);
}
