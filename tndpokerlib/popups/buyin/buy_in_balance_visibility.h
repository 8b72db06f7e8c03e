#pragma once

class CTndVariant;

namespace libvint {
class CDisplayObject;
}

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;

// Whether a buy-in dialog shows the player's balance: as the player's
// "showBalance" setting says, or after the player revealed it by a click in
// this opening. Held by value by the cash, sit-and-go and tournament buy-in
// dialogs; used on the dialog's message thread.
class CTndBuyInBalanceVisibility {
 public:
  // On opening: hidden again unless the stored setting (when there is one)
  // shows it.
  void Reset(ITndCommonDBUserSettingsTable* settings);
  // The "showBalance" of a settings change (108694); true when it changed.
  bool Update(const CTndVariant& changedSettings);
  // A click on the hidden-balance indicator, or on the balance's area while
  // it is hidden, reveals it; true when the click did.
  bool RevealOnClick(bool onIndicator, bool onArea);
  bool IsVisible() const { return m_setting || m_revealed; }
  // Shows the balance or, in its place, the hidden-balance indicator.
  void Apply(libvint::CDisplayObject* balance, libvint::CDisplayObject* hiddenIndicator) const;

 private:
  bool m_setting = true;
  bool m_revealed = false;
};

}  // namespace tndpokerlib
