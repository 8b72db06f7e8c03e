#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CSlider;
class ITndPokerDBBalanceTable;
class ITndPokerDBBonusShopBundlesTable;

// The dialog in which the player buys a bonus-shop bundle with bonus points:
// a quantity from 1 to at most 10 that the points pay for, the total, what
// the bundle's first item gives (how long it stays valid, or for a cash-game
// ticket the flops that unlock it), and one "buybundle" per unit. Made once
// by the lobby on its stage object "bonusShopBuyBundlePopup" (on 111276),
// held shared and reused; runs on the lobby window's message thread, display
// changes under the stage lock.
class CTndPokerBonusShopBuyBundlePopup : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  CTndPokerBonusShopBuyBundlePopup();
  ~CTndPokerBonusShopBuyBundlePopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hiding acts: Open shows the popup.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void Open(uint32_t bundleId);
  virtual void RefreshTexts();
  virtual void ConfigureSlider();
  virtual void Purchase();

  int32_t GetQuantity() const { return m_quantity; }
  uint32_t GetBundleId() const { return m_bundleId; }

 private:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outerTouchArea = nullptr;
    libvint::CTextField* minCounter = nullptr;
    libvint::CTextField* maxCounter = nullptr;
    CSlider* slider = nullptr;
    std::shared_ptr<libvint::CEventListener> sliderListener;
    libvint::CTextField* purchaseValue = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* cashGameStaticDesc = nullptr;
    libvint::CDisplayObject* submitButton = nullptr;
    libvint::CDisplayObject* cancelButton = nullptr;
  };

  bool Bind(libvint::IStage* stage, SControls& controls);
  void BindControls(libvint::IStage* stage);
  SControls* Controls() const { return m_controls.Current(); }
  void OnSliderChange(libvint::IEvent* event);
  void PostFromStage(uint32_t id, const CTndVariant& data);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  uint32_t m_bundleId = 0;
  CTndVariant m_bundle;
  int64_t m_bonusPoints = 0;
  int64_t m_price = 0;
  int32_t m_quantity = 1;
  TTndStageBindings<SControls> m_controls;
  ITndPokerDBBonusShopBundlesTable* m_bundles = nullptr;
  ITndPokerDBBalanceTable* m_balance = nullptr;
};

}  // namespace tndpokerlib
