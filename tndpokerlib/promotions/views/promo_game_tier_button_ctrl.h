#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace libvint {
class CDisplayObject;
class CTextField;
class IAnimation;
}  // namespace libvint

namespace tndpokerlib {

// One tier button of a promotion game's tier selector: the tokens the player
// holds for the tier, whether it is the current tier, whether it can be
// pressed (a disabled button is faded), and a replayable button animation.
// Owned by the selector, which gives it the selector's button definition,
// binds it to a button object and calls it on its window's message thread
// under the stage's lock (Show and Resize take the lock themselves).
//   button->SetDefinition(&tierButtonDef);
//   button->Create(stage->FindObjectByNameShared("tierSelectorButton0"), CTndVariant());
class CTndPromoGameTierButtonCtrl : public ITndAppCommonUIView {
 public:
  static constexpr float kDefaultAlphaDisabled = 0.5f;

  CTndPromoGameTierButtonCtrl();
  ~CTndPromoGameTierButtonCtrl() override;

  // Read when a stage's parts are first found; kept by pointer, so it must
  // outlive the button. Called before Create.
  void SetDefinition(const CTndVariant* definition) { m_definition = definition; }
  // The record is not used; a second Create fails.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  // Stops the animation on its first frame and hides the button.
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Re-applies the stored tokens, current and enabled values on `stage`.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetTokensCount(uint32_t count);
  void SetCurrent(bool current);
  void SetEnabled(bool enabled);
  void PlayButtonAnimation();
  // The object whose clicks press the button; null without one.
  libvint::CDisplayObject* GetTouchableObject() const;
  void BindStage(libvint::IStage* stage);

  bool IsEnabled() const { return m_enabled; }
  bool IsCurrent() const { return m_current; }
  uint32_t GetTokensCount() const { return m_tokensCount; }
  float GetAlphaDisabled() const { return m_alphaDisabled; }

  // The names the games use; each forwards to the operation named.
  // SetTokensCount.
  void SetTokenCount(uint32_t count) { SetTokensCount(count); }
  // PlayButtonAnimation.
  void PlaySelectAnimation() { PlayButtonAnimation(); }
  // GetTouchableObject.
  libvint::CDisplayObject* GetClickTarget() const { return GetTouchableObject(); }
  // SetCurrent: the tier marker, not a display object's selection.
  void SetSelected(bool selected) { SetCurrent(selected); }

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::IAnimation* animation = nullptr;
    libvint::CDisplayObject* currentIndicator = nullptr;
    libvint::CTextField* tokensText = nullptr;
    libvint::CDisplayObject* touchable = nullptr;
  };

  void FindParts(libvint::IStage* stage, SParts& parts);
  void ShowRoot(bool show);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_enabled = false;
  const CTndVariant* m_definition = nullptr;
  uint32_t m_tokensCount = 0;
  bool m_current = false;
  // One set per stage bound; a set whose root was not found is tried again.
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_sets;
  SParts* m_currentSet = nullptr;
  float m_alphaDisabled = kDefaultAlphaDisabled;
};

}  // namespace tndpokerlib
