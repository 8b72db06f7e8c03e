#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/history/lobby_history_services.h"
#include "app/lobby/lobby_view_factories.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

// The history tabs' day picker: a month grid of "<name>Day0", "<name>Day1",
// ... (weeks start on Monday) with "<name>ButtonPrevMonth",
// "<name>ButtonNextMonth" and "<name>MonthText", reaching from today's month
// one year back to today's month, limited by the earliest and latest days of
// its show data. A chosen day is posted (210204) as the UTC second its day
// starts in the user's time zone, and the popup closes. Dates come from
// civil-date arithmetic, never the process's own zone. The lobby makes it
// once on "historyViewFilterCalendarPopup" and owns it; every call comes on
// the lobby window's message thread and takes the stage lock (recursive).
class CHistoryViewFilterCalendarPopup : public tndpokerlib::ITndAppCommonUIView,
                                        public libvint::IWindowMessageCallback,
                                        public tndpokerlib::ITndOneTouchCloseLayerUIItem,
                                        public ITalmirLobbyDataView {
 public:
  explicit CHistoryViewFilterCalendarPopup(const SLobbyHistoryServices& services);
  ~CHistoryViewFilterCalendarPopup() override;

  // Takes the popup's root object (its name and stage), hides it and builds
  // the stage's layout. False without a stage or a name.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Posts 210202 when shown, 210203 when hidden.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // 514 from a month button or an enabled day: 0; anything else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  void SetViewData(const CTndVariant& data) override { SetShowData(data); }
  // "preselectedDate", "earliestSelectionDate" (0 when absent) and
  // "latestSelectionDate" (no bound when absent).
  void SetShowData(const CTndVariant& data);
  uint64_t GetSelectedDate() const { return m_selectedDay; }
  // Shows the day's month.
  void SetSelectedDate(uint64_t day);
  void BuildLayout(libvint::IStage* stage);
  void Fill();

  // 0-11 and years since 1900, as shown.
  int32_t GetShownMonth() const { return m_shownMonth; }
  int32_t GetShownYear() const { return m_shownYear; }

 private:
  struct SCalendarCell {
    std::shared_ptr<libvint::CDisplayObject> cell;
    std::shared_ptr<libvint::CDisplayObject> highlight;
    std::shared_ptr<libvint::CTextField> text;
  };
  struct SCalendarLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> previous;
    std::shared_ptr<libvint::CDisplayObject> next;
    std::shared_ptr<libvint::CTextField> monthText;
    std::vector<SCalendarCell> cells;
  };
  struct SToday {
    int64_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
  };

  bool BindLayout(libvint::IStage* stage, SCalendarLayout& layout);
  SToday Today() const;
  bool IsDayDisabled(const SToday& today, int32_t day) const;
  // The start, in the user's zone, of the shown month's day.
  uint64_t DayStart(int32_t day) const;
  void MoveMonth(int32_t step);
  void ChooseCell(size_t cell);
  TTndString<char> MonthText() const;
  void PostFromStage(uint32_t id, const CTndVariant& data);

  SLobbyHistoryServices m_services;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  tndpokerlib::TTndStageBindings<SCalendarLayout> m_layouts;
  uint32_t m_normalTextColor = 0;
  uint32_t m_disabledTextColor = 0;
  uint32_t m_normalDayColor = 0;
  uint32_t m_selectedDayColor = 0;
  uint64_t m_selectedDay = 0;
  uint64_t m_earliest = 0;
  uint64_t m_latest = std::numeric_limits<uint64_t>::max();
  int32_t m_shownMonth = 0;
  int32_t m_shownYear = 70;
  int32_t m_firstCellOffset = 0;
};
