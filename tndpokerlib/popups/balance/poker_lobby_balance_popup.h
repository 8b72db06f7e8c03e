#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
class CTween;
class IEvent;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerDBBalanceTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerDBTournamentTicketsTable;
class ITndPokerGamesExclusionByJurisdictionHelperTable;

// The panel that drops from the lobby header under the balance widget: the
// cash balance (or the hidden-balance indicator), the restricted balance,
// the money in play, the cash-game and tournament tickets, and the deposit,
// withdraw and set-limits links. Every opening asks the server for fresh
// figures. The lobby makes it on "lobbyBalanceWidgetPopup" on the widget's
// first 111251; it owns it and registers it for messages and with its
// close-on-outside-touch layer. Runs on the lobby's message thread; the
// slide ends on the render thread. Display changes under the stage lock.
class CTndPokerLobbyBalancePopup : public ITndAppCommonUIView,
                                   public libvint::IWindowMessageCallback,
                                   public ITndOneTouchCloseLayerUIItem,
                                   public std::enable_shared_from_this<CTndPokerLobbyBalancePopup> {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* header = nullptr;
    libvint::CTextField* balanceText = nullptr;
    libvint::CDisplayObject* visibilityContainer = nullptr;
    libvint::CDisplayObject* showBalanceButton = nullptr;
    libvint::CDisplayObject* visibleIndicator = nullptr;
    libvint::CDisplayObject* hiddenIndicator = nullptr;
    libvint::CDisplayObject* restrictedContainer = nullptr;
    libvint::CTextField* restrictedLabel = nullptr;
    libvint::CTextField* restrictedValue = nullptr;
    libvint::CDisplayObject* moneyInPlayContainer = nullptr;
    libvint::CTextField* moneyInPlayText = nullptr;
    libvint::CDisplayObject* cashTicketsContainer = nullptr;
    libvint::CTextField* cashTicketsLabel = nullptr;
    libvint::CTextField* cashTicketsValue = nullptr;
    libvint::CDisplayObject* tournamentTicketsContainer = nullptr;
    libvint::CTextField* tournamentTicketsLabel = nullptr;
    libvint::CTextField* tournamentTicketsValue = nullptr;
    libvint::CDisplayObject* buttonsContainer = nullptr;
    libvint::CDisplayObject* setLimits = nullptr;
    libvint::CDisplayObject* withdraw = nullptr;
    libvint::CDisplayObject* deposit = nullptr;
  };

  CTndPokerLobbyBalancePopup();
  ~CTndPokerLobbyBalancePopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateTexts();
  virtual void OnSlideFinished(const CTndVariant& shown);
  virtual void OnLinkButtonTouchEnded(libvint::IEvent* event);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  bool IsSliding() const { return m_slide != nullptr; }
  int64_t GetMoneyInPlay() const { return m_moneyInPlay; }
  // The slides run on this juggler instead of the window's (tests).
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 private:
  SParts* Current() const { return m_layouts.Current(); }
  libvint::IJuggler* Juggler() const;
  void DropSlide();

  // The window owns the stage; a slide's end or a broadcast can come after
  // it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndStageBindings<SParts> m_layouts;
  std::shared_ptr<libvint::CTween> m_slide;
  bool m_slideTarget = false;
  int32_t m_slideAnimationTime = 300;
  bool m_useShowBalanceSetting = true;
  ITndPokerDBBalanceTable* m_balance = nullptr;
  ITndPokerDBTournamentTicketsTable* m_tournamentTickets = nullptr;
  ITndPokerDBCashGamesTicketsTable* m_cashTickets = nullptr;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
  ITndPokerGamesExclusionByJurisdictionHelperTable* m_exclusion = nullptr;
  int64_t m_moneyInPlay = 0;
  uint32_t m_restrictedHighlightColor = 0xFFFFFFFF;
  uint32_t m_restrictedNormalColor = 0xFF999999;
  std::shared_ptr<libvint::CEventListener> m_linkListener;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
