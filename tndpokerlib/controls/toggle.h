#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/display/layout_base.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CTween;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// The on/off switch of settings pages and filters: an off image, an on
// image, a thumb sliding between two rest positions and a look for the
// disabled state, all made from the definition and drawn by the toggle
// itself (they are not children). A touch cross-fades the images and slides
// the thumb; when the thumb arrives the state changes, 110218 is posted and
// "event_toggle_changed" raised (data: a bool). The state is the display
// object's selected flag. Made by definitions as "toggle"; lives on its
// stage's render thread, changed with the stage locked.
class CToggle : public libvint::CLayoutBase {
 public:
  CToggle();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Switches the state as a user's touch does: posts 110218 and raises the event.
  virtual void Toggle();
  // The thumb's x at rest for a state, from the off image's x.
  int32_t RestPosition(bool on) const;
  const std::shared_ptr<libvint::CDisplayObject>& GetThumb() const { return m_thumb; }
  const std::shared_ptr<libvint::CDisplayObject>& GetOffImage() const { return m_off; }
  const std::shared_ptr<libvint::CDisplayObject>& GetOnImage() const { return m_on; }
  const std::shared_ptr<libvint::CDisplayObject>& GetDisabledLook() const { return m_disabled; }
  int64_t GetTweenTimeMs() const { return m_tweenTimeMs; }

  // The layout keys, then "tweentime", "animate", "toggle_off",
  // "toggle_on", "thumb" and "toggle_disabled"; then a layout request.
  void LoadDefinition(const CTndVariant& record) override;
  // Code's change: no message, no event.
  void SetSelected(bool on) override;
  void SetEnabled(bool enabled) override;
  void SetStage(libvint::CStage* stage) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // On no stage (or one whose window has no juggler), without a thumb or
  // with "animate" off the state switches at once; otherwise the tweens run and the thumb's arrival switches it.
  bool OnTouchBegin(const CTndVariant& record) override;
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;

 private:
  std::shared_ptr<libvint::CDisplayObject> MakePart(const CTndVariant& record, const char* key);
  std::shared_ptr<libvint::CTween> MakeTween(const std::shared_ptr<libvint::CDisplayObject>& part,
                                             const char* transition) const;
  libvint::IJuggler* Juggler() const;
  void StartAnimation(libvint::IJuggler& juggler);
  void AttachParts();

  bool m_layoutReported = false;
  bool m_animate = true;
  int64_t m_tweenTimeMs = 200;
  std::shared_ptr<libvint::CDisplayObject> m_off;
  std::shared_ptr<libvint::CDisplayObject> m_on;
  std::shared_ptr<libvint::CDisplayObject> m_thumb;
  std::shared_ptr<libvint::CDisplayObject> m_disabled;
  std::shared_ptr<libvint::CTween> m_offTween;
  std::shared_ptr<libvint::CTween> m_onTween;
  std::shared_ptr<libvint::CTween> m_thumbTween;
};

}  // namespace tndpokerlib
