#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/table/popups/prize_drop_promo_table_views.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The prize drop's Spine animation over the table: built from the table
// definition's record for the orientation, it plays the theme's (or the
// configuration's) animation of that orientation once per drop. Made on the
// first win by the table, which owns it; runs on the table window's message
// thread, display changes under the stage lock.
class CTndPrizeDropPromoTableAnimation : public libvint::IWindowMessageCallback,
                                         public ITndPrizeDropPromoTableAnimation {
 public:
  CTndPrizeDropPromoTableAnimation();
  ~CTndPrizeDropPromoTableAnimation() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The tier does not change the animation.
  bool Play(int32_t tier) override;
  void SetDefinitionName(const TTndString<char>& name) override { m_definitionName = name; }
  virtual bool Bind(libvint::IStage* stage, int32_t orientation);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_playing; }
  // Only hides.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The object the animation plays on, on the current stage; null before
  // the first Play.
  libvint::CDisplayObject* GetThemeObject() const;

 private:
  struct SRecord {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* theme = nullptr;
    libvint::IAnimation* animation = nullptr;
  };
  // Selects the orientation's animation on a Spine object that is not
  // playing, at its start.
  void SelectAnimation(const SRecord& record, int32_t orientation);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_containerName;
  TTndString<char> m_rootName;
  bool m_playing = false;
  CTndVariant m_definitions;
  TTndString<char> m_definitionName;
  CTndVariant m_spineProperties;
  CTndVariant m_defaultAnimations;
  TTndStageBindings<SRecord> m_records;
  int32_t m_savedTime = -1;
  bool m_wasPlaying = false;
};

}  // namespace tndpokerlib
