#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/settings/settings_tabbed_view_page_base.h"

namespace libvint {
class CEventListener;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBAppConfigTable;
}

class CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;

// The betting page of the settings popup: the four quick-bet buttons of
// cash games and tournaments, Hold'em ("NL") and Omaha ("PL") tabs, pre-flop
// and post-flop, stored whole as the user setting "betButtonsSetup" (from a
// copy of the configuration's "betButtonsDefaultSetup" until the first
// edit), edited one value at a time in the bet value popup it owns; and the
// amount display and table behaviour toggles with their exclusions by
// jurisdiction. Owned (shared) by the settings popup; every call comes on the
// popup's window message thread with the stage locked, the stage's layout
// events on the render thread under the same lock.
class CSettingsTabbedViewPageBetting : public CSettingsTabbedViewPageBase,
                                       public std::enable_shared_from_this<CSettingsTabbedViewPageBetting> {
 public:
  static constexpr size_t kButtons = 4;
  using TButtons = std::array<std::array<std::shared_ptr<libvint::CDisplayObject>, kButtons>, 2>;
  using TTexts = std::array<std::array<std::shared_ptr<libvint::CTextField>, kButtons>, 2>;

  struct __SBettingPageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> reference;
    std::shared_ptr<libvint::CDisplayObject> playInBigBlinds;
    std::shared_ptr<libvint::CDisplayObject> playInCents;
    std::shared_ptr<libvint::CDisplayObject> tableToggleOff;
    std::shared_ptr<libvint::CTextField> tableToggleOffLabel;
    std::shared_ptr<libvint::CDisplayObject> autoTopUpContainer;
    std::shared_ptr<libvint::CDisplayObject> rightClickFoldContainer;
    std::shared_ptr<libvint::CDisplayObject> keyboardShortcutsContainer;
    std::shared_ptr<libvint::CDisplayObject> instantBetContainer;
    std::shared_ptr<libvint::CTextField> instantBetLabel;
    std::shared_ptr<libvint::CDisplayObject> instantBetToggle;
    std::shared_ptr<libvint::CDisplayObject> focusOnHoverContainer;
    std::shared_ptr<libvint::CTextField> focusOnHoverLabel;
    std::shared_ptr<libvint::CDisplayObject> focusOnHoverToggle;
    std::shared_ptr<libvint::CDisplayObject> betButtonsBlock;
    // Cash-game Hold'em, Omaha, tournament Hold'em, Omaha.
    std::array<std::shared_ptr<libvint::CDisplayObject>, 4> tabs;
    // By game kind (0 cash games, 1 tournaments), street and button.
    std::array<TButtons, 2> buttons;
    std::array<TTexts, 2> texts;
    // Cash games, tournaments.
    std::array<std::shared_ptr<libvint::CDisplayObject>, 2> resetButtons;
  };

  CSettingsTabbedViewPageBetting();
  CSettingsTabbedViewPageBetting(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                 tndpokerlib::ITndCommonDBUserSettingsTable* localSettings,
                                 tndpokerlib::ITndCommonDBAppConfigTable* configuration);
  ~CSettingsTabbedViewPageBetting() override;

  // False when consumed: toggles, tab, reset and bet-button clicks, and the
  // popup's value and hide; the rest goes to the popup, then the base.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  virtual void SelectCashGamesVariant(int32_t variant);
  virtual void SelectTournamentsVariant(int32_t variant);
  virtual void RefreshBetButtons();
  virtual void ResetBetButtonsToDefault(bool tournaments, int32_t variant);
  // A copy of the player's setup, else (and always with `defaultSetup`) of
  // the configuration's; false when there is none. The copy shares nothing
  // with the stored value, which the tables read on other threads.
  virtual bool GetBetButtonsSetup(bool defaultSetup, CTndVariant& out) const;
  virtual bool EnsureBetValuePopup();
  virtual void DeselectBetButton();
  virtual void PlaceBetValuePopup(bool force);

  CSettingsViewPageBettingUserDefinedBetValueSelectorPopup* GetBetValuePopup() const { return m_popup.get(); }
  const __SBettingPageDisplayObjectsSet__* BettingSet() const;
  bool IsSwitchPending() const { return m_switchPending; }

 protected:
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void RefreshFromSettings() override;
  void PrepareShow() override;
  void OnHide() override;
  bool IsOwnControl(const libvint::IDisplayObject* sender) const override;

 private:
  struct SPosition {
    int32_t button = -1;
    int32_t kind = -1;
    int32_t street = -1;
    bool IsSet() const { return button >= 0 && kind >= 0 && street >= 0; }
  };

  __SBettingPageDisplayObjectsSet__* Set();
  void OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data);
  void WriteFalse(const libvint::CDisplayObject& toggle);
  bool OnClick(libvint::IDisplayObject* sender);
  bool FindBetButton(const libvint::IDisplayObject* sender, SPosition& position) const;
  void OnBetButtonClicked(const SPosition& position, bool closedByThisClick);
  void OnValueChosen();
  void OnPopupHidden();
  void RelabelKind(int32_t kind, const CTndVariant& setup);
  void WriteSetup(const CTndVariant& setup);
  void SelectVariant(int32_t kind, int32_t variant);
  void OnStageResize();
  void OnStageLayoutRecalculated();
  void DropListener(std::shared_ptr<libvint::CEventListener>& listener);
  void ShowExclusions();

  tndpokerlib::ITndCommonDBAppConfigTable* m_configuration;
  std::array<int32_t, 2> m_variants{0, 0};
  std::shared_ptr<CSettingsViewPageBettingUserDefinedBetValueSelectorPopup> m_popup;
  std::shared_ptr<libvint::CDisplayObject> m_selectedButton;
  SPosition m_edited;
  bool m_switchPending = false;
  CTndVariant m_pendingCurrent;
  CTndVariant m_pendingDefault;
  SPosition m_pending;
  bool m_pendingAllInVisible = true;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  libvint::IStage* m_listenedStage = nullptr;
};
