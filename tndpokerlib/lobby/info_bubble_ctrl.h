#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/layout_params.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class IAnimateable;
class IEvent;
class IJuggler;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

// What a host answers to "tndinfobubblectrl_event_requestUserDefineText":
// it writes `text` during the dispatch.
struct STndInfoBubbleUserTextRequest {
  int32_t id = 0;
  const CTndVariant* params = nullptr;
  TTndString<char> text;
};

// The bubble's parts on one stage and what they looked like when found.
struct STndInfoBubbleLayout {
  libvint::CDisplayObject* root = nullptr;
  libvint::CImage* background = nullptr;
  libvint::CDisplayObject* textObject = nullptr;
  libvint::ITextField* text = nullptr;
  int32_t baseHotPoint = 66;
  float overlapPart = 0.3f;
  bool closeOnClick = false;
  bool closeOnTargetNextClick = false;
  bool rotateOnHorizontal = false;
  bool rotateOnVertical = false;
  float alpha = 1.0f;
  bool flipU = false;
  bool flipV = false;
  bool rotateClockwise = false;
  bool rotateCounterClockwise = false;
  int32_t textAlign = 66;
  CTndVariant textProperties;
  libvint::CLayoutParams rootParams;
  libvint::CLayoutParams textParams;
};

// A small bubble with a text shown beside a registered anchor when the
// player clicks or hovers it, on the side the anchor's configuration asks
// for: mirrored or turned a quarter relative to the bubble's own hot point,
// placed over two layout passes and revealed on the third. The bubble is an
// object of the host's layout named like the parent given to Create. Hosts
// pass it their window messages first (0 and above: consumed) and answer
// its user-text requests on its own dispatcher. Runs on the window message
// thread; the delayed show and the layout passes on the thread that advances
// the stage; display changes under the stage lock. Hosts hold it shared: the
// delayed show holds it weakly.
class CTndInfoBubbleCtrl : public libvint::IWindowMessageCallback,
                           public ITndAppCommonUIView,
                           public libvint::CEventDispatcher,
                           public std::enable_shared_from_this<CTndInfoBubbleCtrl> {
 public:
  static constexpr const char* kEventRequestUserDefinedText = "tndinfobubblectrl_event_requestUserDefineText";
  static constexpr int64_t kTooltipDelayMs = 2000;

  CTndInfoBubbleCtrl();
  ~CTndInfoBubbleCtrl() override;

  // -1 not handled, 0 hover, 1 shown by a click, 2 closed by the anchor,
  // 3 closed by the bubble.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetEnabled(bool enabled, bool hoverMode);
  virtual bool AddAnchorOrDefault(libvint::CDisplayObject* anchor, const CTndVariant* configuration);
  // False for no anchor or one that takes no touches.
  virtual bool AddAnchor(libvint::CDisplayObject* anchor, const CTndVariant& configuration);
  virtual void SetContainer(libvint::IDisplayObject* container);
  virtual void BuildLayout(libvint::IStage* stage);
  virtual void PlaceBubble(libvint::CDisplayObject* anchor);
  virtual void ResetLayout();
  virtual void OnStageResized(libvint::IEvent* event);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // SetEnabled; SetContainer (the names other parts of the client use).
  void SetActive(bool enabled, bool hoverMode) { SetEnabled(enabled, hoverMode); }
  void SetSearchRoot(libvint::IDisplayObject* container) { SetContainer(container); }
  void SetTargetRoot(libvint::IDisplayObject* container) { SetContainer(container); }

  // The juggler the tooltip delay runs on; null (the default) means the
  // stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 private:
  STndInfoBubbleLayout* Current() const { return m_layouts.Current(); }
  libvint::IJuggler* Juggler() const;
  void OnLayoutPass();
  void StopPlacement();
  bool IsBubblePart(libvint::IDisplayObject* object) const;

  bool m_shown = false;
  bool m_enabled = false;
  TTndString<char> m_bubbleName;
  // The window owns the stage; the delayed show or a layout pass can come
  // after it is gone.
  CTndStageReference m_stage;
  libvint::IDisplayObject* m_container = nullptr;
  bool m_hoverMode = true;
  std::map<libvint::CDisplayObject*, CTndVariant> m_anchors;
  libvint::CDisplayObject* m_anchor = nullptr;
  const CTndVariant* m_configuration = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_delayedShow;
  std::shared_ptr<libvint::CEventListener> m_placementListener;
  int32_t m_passes = 0;
  int32_t m_placementHotPoint = 66;
  float m_placementOverlap = 0.3f;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  TTndStageBindings<STndInfoBubbleLayout> m_layouts;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

// Registers the anchors of `configuration` under `scope`: an array of
// {"id", "params"}, or a map whose "all" list comes first and then the
// list of the device's orientation ("landscape" or "portrait").
void TndSetupInfoBubble(CTndInfoBubbleCtrl* control, libvint::IDisplayObject* scope, const CTndVariant& configuration);
void TndApplyInfoBubbleTargets(CTndInfoBubbleCtrl* control, const CTndVariant& list, libvint::IDisplayObject* scope);

}  // namespace tndpokerlib
