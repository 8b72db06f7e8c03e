#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerDBBalanceTable;

// The balance in the lobby header: the cash balance (in a smaller font, or
// compact, when it is too long for the plate), or a hidden-balance
// indicator by the player's "showBalance" setting, and an indicator of
// whether the balance popup is open; a click asks the lobby to open or close
// the popup (111251, 111252). Shown while the player is connected. Made by
// the lobby's view factory on "lobbyBalanceWidget" and registered as its
// window's message callback; runs on the lobby's message thread, display
// changes under the stage lock.
class CTndPokerLobbyBalanceWidget : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* balanceText = nullptr;
    libvint::CDisplayObject* hiddenIndicator = nullptr;
    libvint::CDisplayObject* openedIndicator = nullptr;
    // The text's font size as the layout gives it; a long amount shrinks from it.
    uint16_t designFontSize = 0;
  };

  CTndPokerLobbyBalanceWidget();
  ~CTndPokerLobbyBalanceWidget() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateBalanceText();
  virtual void UpdateOpenedIndicator();
  // Fits the amount in the plate: a smaller font, down to half the designed
  // size, and then the compact form of the amount.
  void FitBalanceText(SParts& parts, int64_t balance);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool IsPopupOpen() const { return m_popupOpen; }

 private:
  SParts* Current() const { return m_layouts.Current(); }

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  bool m_popupOpen = false;
  TTndStageBindings<SParts> m_layouts;
  bool m_useShowBalanceSetting = true;
  ITndPokerDBBalanceTable* m_balance = nullptr;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
};

// Whether the player lets the balance show ("showBalance", true when absent).
bool TndIsBalanceShown(ITndCommonDBUserSettingsTable* settings);

}  // namespace tndpokerlib
