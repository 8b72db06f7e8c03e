#include "tndpokerlib/table/seats/seat_view_support.h"

#include <charconv>
#include <cstdlib>

#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

bool ParseWhole(const TTndString<char>& text, int64_t& out) {
  const char* first = text.c_str();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, out);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

bool TndViewReadColor(const CTndVariant* value, uint32_t& argb) {
  if (value == nullptr) return false;
  switch (value->GetType()) {
    case CTndVariant::TYPE_STRING: {
      int64_t number = 0;
      if (!ParseWhole(value->GetStringRef(), number) || number < 0 || number > 0xFFFFFFFFLL) return false;
      argb = static_cast<uint32_t>(number);
      return true;
    }
    default:
      if (!value->IsNumber()) return false;
      argb = static_cast<uint32_t>(value->ToInt64());
      return true;
  }
}

int32_t TndViewReadInt(const CTndVariant* value, int32_t fallback) {
  if (value == nullptr) return fallback;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    int64_t number = 0;
    if (!ParseWhole(value->GetStringRef(), number) || number < INT32_MIN || number > INT32_MAX) return fallback;
    return static_cast<int32_t>(number);
  }
  if (!value->IsNumber()) return fallback;
  return value->ToInt32();
}

float TndViewReadFloat(const CTndVariant* value, float fallback) {
  if (value == nullptr || !value->IsNumber()) return fallback;
  return value->ToFloat();
}

std::shared_ptr<libvint::CDisplayObject> TndViewObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(object);
}

libvint::CDisplayObject* TndViewFindOnStage(libvint::IStage* stage, const TTndString<char>& name) {
  if (stage == nullptr || name.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

std::shared_ptr<libvint::CDisplayObject> TndViewFindOnStageShared(libvint::IStage* stage,
                                                                  const TTndString<char>& name) {
  if (stage == nullptr || name.empty()) return nullptr;
  return TndViewObject(stage->FindObjectByNameShared(name));
}

void TndViewLayOutStage(libvint::IStage* stage) {
  auto* laidOut = dynamic_cast<libvint::CStage*>(stage);
  if (laidOut == nullptr) return;
  const CTndStageLock lock(stage);
  laidOut->UpdateLayout();
}

libvint::IJuggler* TndViewJuggler(libvint::IStage* stage) {
  libvint::IWindow* window = stage ? stage->GetWindow() : nullptr;
  return window ? window->GetJuggler() : nullptr;
}

int32_t TndViewDeviceOrientation() {
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return orientation == 1 ? 1 : 2;
}

}  // namespace tndpokerlib

namespace tndpokerlib {

void TndViewSetBottomMargin(libvint::CDisplayObject& object, float fraction) {
  libvint::CLayoutParams* params = object.GetLayoutParams();
  if (params == nullptr) return;
  if (params->m_bottomMarginUnit == libvint::kMarginUnitPercentOfParent && params->m_bottomMarginValue == fraction)
    return;
  params->m_bottomMarginUnit = libvint::kMarginUnitPercentOfParent;
  params->m_bottomMarginValue = fraction;
  object.RequestLayout();
}

void TndViewSetWidthFraction(libvint::CDisplayObject& object, float fraction) {
  libvint::CLayoutParams* params = object.GetLayoutParams();
  if (params == nullptr) return;
  if (params->m_layoutWidth == libvint::kLayoutPercentOfParent && params->m_widthFraction == fraction) return;
  params->m_layoutWidth = libvint::kLayoutPercentOfParent;
  params->m_widthFraction = fraction;
  object.RequestLayout();
}

std::shared_ptr<libvint::CDisplayObject> TndViewChildAt(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                        const TTndString<char>& path) {
  if (!root) return nullptr;
  return TndViewObject(libvint::TndGetChildByIndexPath(root.get(), path));
}

void TndViewMoveTo(libvint::CDisplayObject& object, int32_t x, int32_t y) {
  if (libvint::CLayoutParams* params = object.GetLayoutParams()) {
    if (params->m_leftMargin != x || params->m_topMargin != y) {
      object.SetProperty("layout_marginLeft", CTndVariant(x));
      object.SetProperty("layout_marginTop", CTndVariant(y));
    }
  }
  object.SetPosition(x, y);
}

void TndViewApplyRecord(libvint::CDisplayObject& object, const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  object.LoadDefinition(record);
  for (const auto& [key, value] : record.GetMap()) {
    if (value) object.SetProperty(key.c_str(), *value);
  }
}

TTndString<char> TndViewEscapeMarkup(const TTndString<char>& text) {
  if (text.find('{') == TTndString<char>::npos) return text;
  // The text layout knows no escape: a zero-width space after each "{"
  // keeps any "{c1}" from reading as a colour code and shows nothing more.
  TTndString<char> escaped;
  escaped.reserve(text.size() + 8);
  for (const char c : text) {
    escaped += c;
    if (c == '{') escaped += "\xE2\x80\x8B";
  }
  return escaped;
}

}  // namespace tndpokerlib
