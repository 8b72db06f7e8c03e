#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "foundation/string.h"

class IDashboardWidgetProviderPlaythroughBonus;

namespace libvint {
class CLangLocalizer;
class CQuad;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// The player's active playthrough bonus: a window of step items (reward,
// state colour, the current step's progress, a tick for done steps), the
// current step's percentage and reward, and an expiry that counts hours or
// days and otherwise names the date. A bonus whose current step is outside
// its steps or releases nothing is shown as none. Keeps its own localized
// label texts, renewed when the language changes. Owned by the dashboard
// view; runs on the lobby window's message thread.
class CDashboardWidgetControlPlaythroughBonus : public CDashboardViewWidgetControlBase {
 public:
  // Not owned; may be null.
  explicit CDashboardWidgetControlPlaythroughBonus(tndpokerlib::CTndPokerCurrencyFormatter* formatter);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Now on the server's clock, in seconds; tests give their own.
  void SetClock(std::function<int64_t()> serverNow) { m_serverNow = std::move(serverNow); }
  // The first step the rows show: the step before the current one stays in
  // view while there are more steps than rows.
  static int32_t FirstShownStep(int32_t steps, int32_t rows, int32_t current);

 protected:
  struct SRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* completed = nullptr;
    libvint::CTextField* value = nullptr;
    libvint::CQuad* progress = nullptr;
  };
  struct SBonusLayout : SLayout {
    libvint::CDisplayObject* activeBonus = nullptr;
    libvint::CTextField* expires = nullptr;
    libvint::CTextField* progress = nullptr;
    std::vector<SRow> rows;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SBonusLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  void OnShown() override { LocalizeTexts(false); }
  virtual void LocalizeTexts(bool force);

 private:
  TTndString<char> ExpiryText(uint64_t expiry) const;
  void FillRows(SBonusLayout& layout, const std::vector<int64_t>& rewards, int32_t current, float share);

  IDashboardWidgetProviderPlaythroughBonus* m_bonus = nullptr;
  const CTndVariant* m_itemPatterns = nullptr;
  uint32_t m_colorStepItemNormal = 0xFF888888;
  uint32_t m_colorStepItemCurrent = 0xFFFFFFFF;
  uint32_t m_colorStepItemCompleted = 0xFF555555;
  TTndString<char> m_langIdExpiresOnLabel = "myProfile.frontPage.bonusExpiresOnLabel";
  TTndString<char> m_langIdExpiresInLabel = "myProfile.frontPage.bonusExpiresInLabel";
  TTndString<char> m_langIdExpiresInLessDaysValue = "myProfile.frontPage.bonusExpiresInLessDaysValue";
  TTndString<char> m_langIdExpiresInLessHoursValue = "myProfile.frontPage.bonusExpiresInLessHoursValue";
  TTndString<char> m_langIdPrefixMonthAbbrev = "common.text.monthAbbrev.month";
  TTndString<char> m_textExpiresOn;
  TTndString<char> m_textExpiresIn;
  TTndString<char> m_textLessDays;
  TTndString<char> m_textLessHours;
  std::array<TTndString<char>, 12> m_monthAbbrev;
  TTndString<char> m_language;
  bool m_localized = false;
  int32_t m_hoursLimit = 48;
  int32_t m_daysLimit = 30;
  libvint::CLangLocalizer* m_localizer = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
  std::function<int64_t()> m_serverNow;
};
