#include "tests/app/e2e/object_rest.h"

#include <cstdint>

#include <cmath>

#include "foundation/record_members.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "tests/app/e2e/x11_client_run.h"

namespace e2etest {

namespace {

// The alpha from which an object counts as drawn whole: a fade's last step
// may leave a hair under 1, and some objects keep such an alpha.
constexpr float kOpaque = 0.99f;

// Runs the check with the stage's tree held still.
template <typename TCheck>
bool Locked(libvint::IStage* stage, const libvint::IDisplayObject* object, TCheck check) {
  if (stage == nullptr || object == nullptr) return false;
  stage->GetStageObject().Lock();
  const bool passed = check(dynamic_cast<const libvint::CDisplayObject*>(object));
  stage->GetStageObject().Unlock();
  return passed;
}

}  // namespace

bool CObjectRest::Opaque(libvint::IStage* stage, const libvint::IDisplayObject* object) {
  return Locked(stage, object, [](const libvint::CDisplayObject* shape) {
    for (const libvint::CDisplayObject* node = shape; node != nullptr; node = node->GetParent()) {
      if (node->GetAlpha() < kOpaque) return false;
    }
    return shape != nullptr;
  });
}

bool CObjectRest::Still(libvint::IStage* stage, const libvint::IDisplayObject* object) {
  return Locked(stage, object, [](const libvint::CDisplayObject* shape) {
    for (const libvint::CDisplayObject* node = shape; node != nullptr; node = node->GetParent()) {
      // QueryKind hands out the animation of a const object as any caller's.
      auto* animation = static_cast<libvint::IAnimation*>(
          const_cast<libvint::CDisplayObject*>(node)->QueryKind(libvint::kQueryKindAnimation));
      if (animation != nullptr && animation->IsPlaying()) return false;
    }
    return shape != nullptr;
  });
}

bool CObjectRest::InPlace(libvint::IStage* stage, const libvint::IDisplayObject* page) {
  return Locked(stage, page, [](const libvint::CDisplayObject* shape) {
    libvint::CDisplayObject* pages = shape != nullptr ? shape->GetParent() : nullptr;
    if (pages == nullptr || shape->GetX() != 0) return false;
    // The page going out shows until the change is over.
    for (int32_t i = 0; i < pages->GetNumChildren(); ++i) {
      const libvint::CDisplayObject* other = pages->GetChildObjectAt(i);
      if (other != nullptr && other != shape && other->IsVisible()) return false;
    }
    return true;
  });
}

bool CObjectRest::SlidIn(libvint::IStage* stage, const libvint::IDisplayObject* container) {
  return Locked(stage, container, [](const libvint::CDisplayObject* shape) {
    if (shape == nullptr) return false;
    const CTndVariant* normal = TndRecord::MemberPointer(shape->GetTag(), "marginNormal");
    const CTndVariant* edge = TndRecord::MemberPointer(shape->GetTag(), "marginAt");
    TTndString<char> side = edge != nullptr ? edge->ToString() : TTndString<char>("left");
    side.MakeLower();
    const TTndString<char> property = side == "top"      ? "layout_marginTop"
                                      : side == "right"  ? "layout_marginRight"
                                      : side == "bottom" ? "layout_marginBottom"
                                                         : "layout_marginLeft";
    CTndVariant margin;
    return normal != nullptr && shape->GetProperty(property, margin) &&
           std::fabs(margin.ToFloat() - normal->ToFloat()) < 0.5f;
  });
}

bool CObjectRest::AtRest(libvint::IStage* stage, const libvint::IDisplayObject* object) {
  return Opaque(stage, object) && Still(stage, object);
}

bool CObjectRest::ClickAtRest(CX11ClientRun& run, libvint::IStage* stage, const std::string& name, int32_t child) {
  const auto* shown = dynamic_cast<const libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
  return shown != nullptr && shown->IsEnabled() && AtRest(stage, shown) && run.ClickShown(stage, name, child);
}

bool CObjectRest::ClickAtRest(CX11ClientRun& run, libvint::IGameModule& module, const std::string& name, float fx) {
  const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(module, name);
  const auto* object = dynamic_cast<const libvint::CDisplayObject*>(shown.object);
  return object != nullptr && object->IsEnabled() && AtRest(shown.stage, object) && run.ClickShownOn(module, name, fx);
}

}  // namespace e2etest
