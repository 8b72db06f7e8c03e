#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace libvint {
class IAnimateable;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The table's popups: the on-demand family made on first use from the table's
// factories, the prize-drop win, the reality-check and time-limit notices, the
// priority-error box and the centred notification. Owned by its table; runs on
// the table's window message thread under the module mutex.
class CTndTablePopups {
 public:
  explicit CTndTablePopups(CTndPokerTableBase& table);
  CTndTablePopups(const CTndTablePopups&) = delete;
  CTndTablePopups& operator=(const CTndTablePopups&) = delete;

  void ShowCentredNotification(const TTndString<char>& text);
  void HideCentredNotification();
  void ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize);
  void HidePrizeDropWin(const CTndVariant& hideAnimation);
  bool CreateCombinedPromotionsView();
  void CreateRealityCheckNlPopup();
  void CreatePriorityErrorsMsgBox(int32_t kind);
  void OnRealityCheckNl(int64_t value, bool periodic);
  void ShowTimeLimitWarning();
  void OnTimeLimitUpdate(const CTndVariant& data);
  int32_t OnPrizeDropHideRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  bool IsHudPopupShown();
  bool IsNoteEditorFocused();
  // Whether the on-demand popup on that root exists and is shown.
  bool IsPopupShown(const char* rootName);
  // The made popup of that root, or null.
  std::shared_ptr<ITndAppCommonUIView> MadePopup(const char* rootName) const;
  // Hides the hover box, then opens the HUD popup on the payload's player.
  void OpenHudStatsPopup(ITndAppCommonUIView& popup, const CTndVariant& data);
  // A popup of the on-demand family, made once.
  std::shared_ptr<ITndAppCommonUIView> EnsurePopup(CTndPokerTableBase::SPopupSlot& slot);
  std::shared_ptr<ITndAppCommonUIView> MakeView(
      STndTableControlFactories::TViewFactory STndTableControlFactories::*factory, libvint::IStage* stage,
      const char* rootName, int32_t kind, const std::function<void(ITndAppCommonUIView& view)>& prepare = {});

 private:
  CTndPokerTableBase& m_table;
  std::shared_ptr<ITndAppCommonUIView> m_prizeDropWinPopup;
  std::shared_ptr<ITndAppCommonUIView> m_prizeDropAnimation;
  bool m_timeLimitWarningAllowed = true;
};

}  // namespace tndpokerlib
