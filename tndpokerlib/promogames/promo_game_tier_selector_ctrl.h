#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPromoGameTierButtonCtrl;
class ITndPokerTokensTiersPromotionGameDataStorage;

// The row of tier buttons of a promotion game: each tier's tokens on its
// button ("<name>Button<i>" under the root), the playable tiers enabled, one
// tier selected, and the player's choice posted through the stage: 112197
// when the selection changed, 112198 for every click, 112208 for a click on
// the tier already selected. Made shared and held by its game module, which
// registers it as a view and a window-message callback; clicks arrive on the
// window's message thread, and every display change is made under the
// stage's lock.
class CTndPromoGameTierSelectorCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndPromoGameTierSelectorCtrl();
  ~CTndPromoGameTierSelectorCtrl() override;

  // A release on a button's touchable object while shown and enabled.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Makes the buttons: for i = 0, 1, ... while "<name>Button<i>" exists
  // under the root, each given the root tag's "tierButtonDef". False when
  // created already, or without a root, its stage or its name.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_visible; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Enables the tiers found available by the last UpdateTiers (every tier
  // before the first), or disables them all.
  virtual void SetEnabled(bool enabled);
  // Every tier's button shows its tokens, a disabled one too. A tier is
  // available when it has tokens (or is the round's tier) and prizes.
  // Nothing selected: the lowest available tier is selected; the
  // selected tier gone: the next available above it, else the nearest
  // below. Also known as UpdateTokens.
  virtual void UpdateTiers(ITndPokerTokensTiersPromotionGameDataStorage& storage);
  // False for the tier already selected, an index outside the buttons, or
  // no bound root.
  virtual bool SelectTier(int32_t index, bool playAnimation, bool notify);
  // Also known as BindStage.
  void BindToStage(libvint::IStage* stage);
  virtual void OnTierButtonClicked(int32_t index);

  int32_t GetSelectedTier() const { return m_selectedTier; }
  size_t GetButtonCount() const { return m_buttons.size(); }
  CTndPromoGameTierButtonCtrl* GetButton(size_t index) const;

 protected:
  libvint::IDisplayObject* CurrentRoot() const;
  void ReadButtonDefinition();
  void Post(uint32_t id, int32_t index);
  void SetCurrentMark(int32_t index, bool on);
  // A tier the last UpdateTiers found without tokens or prizes stays
  // disabled while the whole row is enabled again.
  bool Playable(size_t index) const { return index >= m_unavailable.size() || !m_unavailable[index]; }

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_visible = false;
  bool m_enabled = false;
  std::map<libvint::IStage*, std::weak_ptr<libvint::IDisplayObject>> m_roots;
  libvint::IStage* m_currentStage = nullptr;
  int32_t m_selectedTier = -1;
  // The buttons keep a pointer to it.
  CTndVariant m_buttonDefinition;
  bool m_hasButtonDefinition = false;
  std::vector<std::shared_ptr<CTndPromoGameTierButtonCtrl>> m_buttons;
  std::vector<bool> m_unavailable;
};

}  // namespace tndpokerlib
