#include "tndpokerlib/lobby/info_bubble_ctrl.h"

#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/gravity.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

constexpr uint32_t kLeftButtonDown = 513;
constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;
constexpr int32_t kAlignLeft = 2;
constexpr int32_t kAlignTop = 4;
constexpr int32_t kAlignHCenter = 8;
constexpr int32_t kAlignRight = 16;
constexpr int32_t kAlignBottom = 32;
constexpr int32_t kAlignVCenter = 64;
constexpr int32_t kHorizontalMask = kAlignLeft | kAlignHCenter | kAlignRight;
constexpr int32_t kVerticalMask = kAlignTop | kAlignBottom | kAlignVCenter;

using TndRecord::MemberPointer;

int32_t AlignOf(const CTndVariant* value, int32_t fallback) {
  return value != nullptr ? libvint::TndParseTextAlign(value->ToString()) : fallback;
}

int32_t SwapHorizontal(int32_t gravity) {
  const int32_t horizontal = gravity & libvint::kGravityHorizontalMask;
  int32_t swapped = horizontal;
  if (horizontal == libvint::kGravityLeft) swapped = libvint::kGravityRight;
  if (horizontal == libvint::kGravityRight) swapped = libvint::kGravityLeft;
  return (gravity & ~libvint::kGravityHorizontalMask) | swapped;
}

int32_t SwapVertical(int32_t gravity) {
  const int32_t vertical = gravity & libvint::kGravityVerticalMask;
  int32_t swapped = vertical;
  if (vertical == libvint::kGravityTop) swapped = libvint::kGravityBottom;
  if (vertical == libvint::kGravityBottom) swapped = libvint::kGravityTop;
  return (gravity & ~libvint::kGravityVerticalMask) | swapped;
}

// Unset gravity lays out as left and top.
int32_t GravityOf(const libvint::CLayoutParams& params) {
  return params.m_gravity < 0 ? (libvint::kGravityLeft | libvint::kGravityTop) : params.m_gravity;
}

int32_t Rounded(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

}  // namespace

CTndInfoBubbleCtrl::CTndInfoBubbleCtrl() = default;

CTndInfoBubbleCtrl::~CTndInfoBubbleCtrl() { StopPlacement(); }

bool CTndInfoBubbleCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (!parent || parent->GetStage() == nullptr || parent->GetName().empty()) return false;
  m_bubbleName = parent->GetName();
  m_stage.Reset(parent->GetStage());
  return true;
}

bool CTndInfoBubbleCtrl::IsShown() { return m_shown; }

void CTndInfoBubbleCtrl::SetOrientation(int32_t, int32_t) {
  if (m_shown) Show(false);
}

void CTndInfoBubbleCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  m_container = nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndInfoBubbleCtrl::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

void CTndInfoBubbleCtrl::SetContainer(libvint::IDisplayObject* container) { m_container = container; }

void CTndInfoBubbleCtrl::SetEnabled(bool enabled, bool hoverMode) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (!enabled) return;
  if (m_shown) Show(false);
  m_hoverMode = hoverMode;
}

bool CTndInfoBubbleCtrl::AddAnchorOrDefault(libvint::CDisplayObject* anchor, const CTndVariant* configuration) {
  return AddAnchor(anchor, configuration != nullptr ? *configuration : CTndVariant(TndVariantMap{}));
}

bool CTndInfoBubbleCtrl::AddAnchor(libvint::CDisplayObject* anchor, const CTndVariant& configuration) {
  if (anchor == nullptr || !anchor->IsTouchable()) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return false;
  m_anchors[anchor].DeepCopyFrom(configuration);
  return true;
}

libvint::IJuggler* CTndInfoBubbleCtrl::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

bool CTndInfoBubbleCtrl::IsBubblePart(libvint::IDisplayObject* object) const {
  const STndInfoBubbleLayout* layout = Current();
  return layout != nullptr && object != nullptr && (object == layout->root || object == layout->textObject);
}

int32_t CTndInfoBubbleCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_enabled || m_stage.Get() == nullptr) return -1;
  auto* anchor = dynamic_cast<libvint::CDisplayObject*>(sender);
  const auto registered = anchor != nullptr ? m_anchors.find(anchor) : m_anchors.end();
  if (id == kLeftButtonDown) {
    if (m_shown && Current() != nullptr && !IsBubblePart(sender) && sender != m_anchor) Show(false);
    return -1;
  }
  if (id == kLeftButtonUp) {
    if (m_shown) {
      const STndInfoBubbleLayout* layout = Current();
      if (layout != nullptr && layout->closeOnClick && IsBubblePart(sender)) {
        Show(false);
        return 3;
      }
      if (layout != nullptr && layout->closeOnTargetNextClick && sender != nullptr && sender == m_anchor) {
        Show(false);
        return 2;
      }
      return -1;
    }
    if (registered == m_anchors.end()) return -1;
    const CTndSharedStageLock lock(m_stage);
    if (lock.Stage() == nullptr) return -1;
    m_anchor = anchor;
    m_configuration = &registered->second;
    Show(true);
    return 1;
  }
  if (id == kMouseEnter && !m_shown && m_hoverMode && registered != m_anchors.end()) {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Stage() == nullptr) return -1;
    m_anchor = anchor;
    m_configuration = &registered->second;
    const CTndVariant* tooltip = MemberPointer(m_configuration, "tooltip");
    libvint::IJuggler* juggler = Juggler();
    if (tooltip != nullptr && tooltip->ToBool() && juggler != nullptr) {
      // The call can be under way on the stage's thread while the host lets
      // the bubble go.
      const std::weak_ptr<CTndInfoBubbleCtrl> weak = weak_from_this();
      m_delayedShow = juggler->DelayCall(
          [weak](const CTndVariant&) {
            const std::shared_ptr<CTndInfoBubbleCtrl> bubble = weak.lock();
            if (!bubble) return;
            bubble->m_delayedShow.reset();
            bubble->Show(true);
          },
          kTooltipDelayMs, CTndVariant());
    } else {
      Show(true);
    }
    return 0;
  }
  if (id == kMouseLeave && m_hoverMode && sender != nullptr && sender == m_anchor) {
    if (m_shown) {
      Show(false);
    } else {
      m_delayedShow.reset();
    }
    return 0;
  }
  return -1;
}

bool CTndInfoBubbleCtrl::Show(bool show) {
  if (show == m_shown) return false;
  m_delayedShow.reset();
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    if (m_anchor == nullptr || m_configuration == nullptr || m_container == nullptr) return false;
    BuildLayout(lock.Stage());
    STndInfoBubbleLayout* layout = Current();
    if (layout == nullptr) return false;
    if (layout->text != nullptr) {
      if (const CTndVariant* langId = MemberPointer(m_configuration, "textLangId")) {
        layout->text->SetLangIdText(langId->ToString());
      } else if (const CTndVariant* text = MemberPointer(m_configuration, "text")) {
        layout->text->SetText(text->ToString());
      } else {
        const CTndVariant* id = MemberPointer(m_configuration, "userDefinedTextId");
        STndInfoBubbleUserTextRequest request;
        request.id = id != nullptr && id->IsNumber() ? id->ToInt32() : 0;
        request.params = MemberPointer(m_configuration, "userDefinedTextParams");
        if (request.id > 0) DispatchEventWith(kEventRequestUserDefinedText, false, &request);
        layout->text->SetText(request.text);
      }
    }
    PlaceBubble(m_anchor);
  } else {
    StopPlacement();
    m_anchor = nullptr;
    m_configuration = nullptr;
    if (Current() != nullptr && Current()->text != nullptr) {
      Current()->text->SetText("");
      Current()->text->SetLangIdText("");
    }
    ResetLayout();
  }
  if (Current() != nullptr && Current()->root != nullptr) Current()->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndInfoBubbleCtrl::BuildLayout(libvint::IStage* stage) {
  m_layouts.Bind(stage, [&](STndInfoBubbleLayout& layout) {
    layout.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_bubbleName, m_container));
    if (layout.root == nullptr) return false;
    layout.background =
        dynamic_cast<libvint::CImage*>(stage->FindObjectByNameUnder(m_bubbleName + "ImageBackground", layout.root));
    layout.textObject =
        dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_bubbleName + "TextField", layout.root));
    layout.text = layout.textObject != nullptr
                      ? static_cast<libvint::ITextField*>(layout.textObject->QueryKind(libvint::kQueryKindTextField))
                      : nullptr;
    const CTndVariant* config = MemberPointer(&layout.root->GetTag(), "bubbleConfig");
    layout.baseHotPoint = AlignOf(MemberPointer(config, "alignmentHotPoint"), 66);
    if (const CTndVariant* value = MemberPointer(config, "overlappedTargetPart")) layout.overlapPart = value->ToFloat();
    if (const CTndVariant* value = MemberPointer(config, "closeOnClick")) layout.closeOnClick = value->ToBool();
    if (const CTndVariant* value = MemberPointer(config, "closeOnTargetNextClick")) {
      layout.closeOnTargetNextClick = value->ToBool();
    }
    if (const CTndVariant* value = MemberPointer(config, "useTextureRotationOnHorizontalAlignment")) {
      layout.rotateOnHorizontal = value->ToBool();
    }
    if (const CTndVariant* value = MemberPointer(config, "useTextureRotationOnVerticalAlignment")) {
      layout.rotateOnVertical = value->ToBool();
    }
    if (const CTndVariant* value = MemberPointer(config, "textFieldProps")) layout.textProperties.DeepCopyFrom(*value);
    if (layout.root->GetLayoutParams() != nullptr) layout.rootParams = *layout.root->GetLayoutParams();
    if (layout.textObject != nullptr && layout.textObject->GetLayoutParams() != nullptr) {
      layout.textParams = *layout.textObject->GetLayoutParams();
    }
    if (layout.background != nullptr) {
      layout.flipU = layout.background->IsFlipTextureU();
      layout.flipV = layout.background->IsFlipTextureV();
      layout.rotateClockwise = layout.background->IsRotateClockwise();
      layout.rotateCounterClockwise = layout.background->IsRotateCounterClockwise();
    }
    if (layout.text != nullptr) layout.textAlign = layout.text->GetAlign();
    if (!m_resizeListener) {
      m_resizeListener =
          libvint::CEventListener::Create("resize", [this](libvint::IEvent* event) { OnStageResized(event); });
      if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) {
        stageObject->AddEventListener(m_resizeListener);
      }
    }
    return true;
  });
}

void CTndInfoBubbleCtrl::PlaceBubble(libvint::CDisplayObject* anchor) {
  STndInfoBubbleLayout* layout = Current();
  if (anchor == nullptr || layout == nullptr || layout->root == nullptr || m_placementListener) return;
  m_passes = 0;
  const int32_t hotPoint = AlignOf(MemberPointer(m_configuration, "alignmentHotPoint"), 66);
  const CTndVariant* overlap = MemberPointer(m_configuration, "overlappedTargetPart");
  m_placementHotPoint = hotPoint;
  m_placementOverlap = overlap != nullptr ? overlap->ToFloat() : layout->overlapPart;
  const int32_t textAlign = AlignOf(MemberPointer(m_configuration, "textAlign"), layout->textAlign);
  const CTndVariant* textProperties = MemberPointer(m_configuration, "textFieldProps");
  libvint::CLayoutParams root = *layout->root->GetLayoutParams();
  libvint::CLayoutParams text = layout->textParams;
  auto applyText = [&] {
    if (layout->textObject == nullptr) return;
    layout->textObject->SetLayoutParams(text);
    if (layout->text != nullptr) layout->text->SetAlign(textAlign);
    if (textProperties != nullptr) layout->textObject->LoadDefinition(*textProperties);
  };
  const int32_t base = layout->baseHotPoint;
  if (hotPoint != base) {
    if (((hotPoint ^ base) & kHorizontalMask) != 0 && (hotPoint & kHorizontalMask) != kAlignHCenter) {
      if (layout->background != nullptr) {
        if (layout->rotateOnHorizontal) {
          layout->background->SetRotateClockwise(!layout->rotateClockwise);
          layout->background->SetRotateCounterClockwise(!layout->rotateCounterClockwise);
        } else {
          layout->background->SetFlipTextureU(!layout->flipU);
        }
      }
      root.m_gravity = SwapHorizontal(GravityOf(root));
      text.m_gravity = SwapHorizontal(GravityOf(text));
      std::swap(text.m_leftMargin, text.m_rightMargin);
      applyText();
    }
    if (((hotPoint ^ base) & kVerticalMask) != 0) {
      if ((base & kAlignVCenter) != 0) {
        const bool clockwise = ((base & kAlignLeft) != 0 && (hotPoint & kAlignTop) != 0) ||
                               ((base & kAlignRight) != 0 && (hotPoint & kAlignBottom) != 0);
        if (layout->background != nullptr) {
          layout->background->SetRotateClockwise(clockwise);
          layout->background->SetRotateCounterClockwise(!clockwise);
        }
        const int32_t vertical = (hotPoint & kAlignTop) != 0 ? libvint::kGravityTop : libvint::kGravityBottom;
        root.m_gravity = libvint::kGravityLeft | vertical;
        text.m_gravity = libvint::kGravityLeft | vertical;
        const int32_t l = text.m_leftMargin, t = text.m_topMargin, r = text.m_rightMargin, b = text.m_bottomMargin;
        if (clockwise) {
          text.m_topMargin = l;
          text.m_rightMargin = t;
          text.m_bottomMargin = r;
          text.m_leftMargin = b;
        } else {
          text.m_leftMargin = t;
          text.m_topMargin = r;
          text.m_rightMargin = b;
          text.m_bottomMargin = l;
        }
      } else {
        if (layout->background != nullptr) {
          if (layout->rotateOnVertical) {
            layout->background->SetRotateClockwise(!layout->rotateClockwise);
            layout->background->SetRotateCounterClockwise(!layout->rotateCounterClockwise);
          } else {
            layout->background->SetFlipTextureV(!layout->flipV);
          }
        }
        root.m_gravity = SwapVertical(GravityOf(root));
        text.m_gravity = SwapVertical(GravityOf(text));
        std::swap(text.m_topMargin, text.m_bottomMargin);
      }
      applyText();
    }
  }
  layout->root->SetLayoutParams(root);
  m_placementListener =
      libvint::CEventListener::Create("stagelayoutrecalculated", [this](libvint::IEvent*) { OnLayoutPass(); });
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (auto* stageObject = stage ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr) {
    stageObject->AddEventListener(m_placementListener);
  }
  layout->root->SetAlpha(0.0f);
  layout->root->RequestLayout();
}

void CTndInfoBubbleCtrl::OnLayoutPass() {
  STndInfoBubbleLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr || m_anchor == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  if (m_passes >= 2) {
    StopPlacement();
    layout->root->SetAlpha(layout->alpha);
    return;
  }
  libvint::CLayoutParams params = *layout->root->GetLayoutParams();
  libvint::SRect bounds;
  m_anchor->GetBounds(layout->root->GetParent(), bounds);
  const double l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
  const int32_t w = layout->root->GetWidth();
  const int32_t h = layout->root->GetHeight();
  const double p = m_placementOverlap;
  const int32_t hot = m_placementHotPoint;
  if ((hot & (kAlignLeft | kAlignRight)) != 0) {
    if ((GravityOf(params) & libvint::kGravityHorizontalMask) == libvint::kGravityLeft) {
      params.m_leftMargin = Rounded(r - (r - l) * p);
      params.m_rightMargin = 0;
    } else {
      params.m_leftMargin = 0;
      params.m_rightMargin = lock.Stage()->GetStageSize().width - Rounded(l + (r - l) * p);
    }
    params.m_topMargin = Rounded(static_cast<int32_t>(b - t) / 2 + t - h / 2);
    params.m_bottomMargin = 0;
  } else if ((hot & (kAlignTop | kAlignBottom)) != 0) {
    if ((GravityOf(params) & libvint::kGravityVerticalMask) == libvint::kGravityTop) {
      params.m_topMargin = Rounded(b - (b - t) * p);
      params.m_bottomMargin = 0;
    } else {
      auto* parent = dynamic_cast<libvint::CDisplayObject*>(layout->root->GetParent());
      params.m_topMargin = 0;
      params.m_bottomMargin = (parent != nullptr ? parent->GetHeight() : 0) - Rounded(t + (b - t) * p);
    }
    params.m_leftMargin = Rounded(static_cast<int32_t>(r - l) / 2 + l - w / 2);
    params.m_rightMargin = 0;
  }
  layout->root->SetLayoutParams(params);
  layout->root->RequestLayout();
  ++m_passes;
}

void CTndInfoBubbleCtrl::StopPlacement() {
  if (!m_placementListener) return;
  if (const std::shared_ptr<libvint::IStage> stage = m_stage.Share()) {
    if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) {
      stageObject->RemoveEventListener(m_placementListener);
    }
  }
  m_placementListener.reset();
}

void CTndInfoBubbleCtrl::ResetLayout() {
  STndInfoBubbleLayout* layout = Current();
  if (layout == nullptr || layout->root == nullptr) return;
  layout->root->SetLayoutParams(layout->rootParams);
  layout->root->SetAlpha(layout->alpha);
  if (layout->background != nullptr) {
    layout->background->SetFlipTextureU(layout->flipU);
    layout->background->SetFlipTextureV(layout->flipV);
    layout->background->SetRotateClockwise(layout->rotateClockwise);
    layout->background->SetRotateCounterClockwise(layout->rotateCounterClockwise);
  }
  if (layout->textObject != nullptr) {
    layout->textObject->SetLayoutParams(layout->textParams);
    if (layout->text != nullptr) layout->text->SetAlign(layout->textAlign);
    const int32_t type = layout->textProperties.GetType();
    if ((type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && layout->textProperties.Count() > 0) {
      layout->textObject->LoadDefinition(layout->textProperties);
    }
  }
}

void CTndInfoBubbleCtrl::OnStageResized(libvint::IEvent* event) {
  if (m_anchor == nullptr || !m_shown || event == nullptr || event->GetTarget() == nullptr) return;
  ResetLayout();
  PlaceBubble(m_anchor);
}

void TndApplyInfoBubbleTargets(CTndInfoBubbleCtrl* control, const CTndVariant& list, libvint::IDisplayObject* scope) {
  if (control == nullptr || scope == nullptr || scope->GetStage() == nullptr) return;
  if (list.GetType() != CTndVariant::TYPE_VECTOR || list.Count() == 0) return;
  for (const TndVariantPtr& entry : list.GetVector()) {
    const CTndVariant* id = MemberPointer(entry.get(), "id");
    const CTndVariant* params = MemberPointer(entry.get(), "params");
    if (id == nullptr || params == nullptr) continue;
    auto* anchor =
        dynamic_cast<libvint::CDisplayObject*>(scope->GetStage()->FindObjectByNameUnder(id->ToString(), scope));
    if (anchor != nullptr) control->AddAnchorOrDefault(anchor, params);
  }
}

void TndSetupInfoBubble(CTndInfoBubbleCtrl* control, libvint::IDisplayObject* scope, const CTndVariant& configuration) {
  if (control == nullptr || scope == nullptr) return;
  if (configuration.GetType() == CTndVariant::TYPE_VECTOR) {
    TndApplyInfoBubbleTargets(control, configuration, scope);
    return;
  }
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* all = MemberPointer(&configuration, "all")) TndApplyInfoBubbleTargets(control, *all, scope);
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == libvint::kOrientationLandscape;
  if (const CTndVariant* list = MemberPointer(&configuration, landscape ? "landscape" : "portrait")) {
    TndApplyInfoBubbleTargets(control, *list, scope);
  }
}

}  // namespace tndpokerlib
