#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/gravity.h"

namespace libvint {

namespace {

// Beyond this a size would run into the state bits of a measured size.
constexpr int32_t kMaxDimension = MEASURED_SIZE_MASK;

TTndString<char> Lower(const TTndString<char>& text) {
  TTndString<char> lower = text;
  lower.MakeLower();
  return lower;
}

CTndVariant FloatValue(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

CTndVariant ColorByteValue(uint32_t argb, int shift) { return FloatValue(static_cast<float>((argb >> shift) & 0xFFu)); }

uint32_t WithColorByte(uint32_t argb, int shift, const CTndVariant& value) {
  const double component = std::clamp(static_cast<double>(value.ToFloat()), 0.0, 255.0);
  const uint32_t byte = static_cast<uint32_t>(TndClampToInteger<int32_t>(component + 0.5));
  return (argb & ~(0xFFu << shift)) | byte << shift;
}

void LogSkipped(const CDisplayObject& object, const char* key) {
  TndEngineLog(TTndString<char>::Format("[CDisplayObject::LoadDefinition] Skipped key '%s' of '%s': unusable value",
                                        key, object.GetName().c_str()));
}

// A pixel length from a number or a dimension text; false for other types.
bool ReadDimension(const CTndVariant& value, int32_t& pixels) {
  double length = 0.0;
  if (value.IsNumber()) {
    length = value.ToDouble();
  } else if (value.GetType() == CTndVariant::TYPE_STRING) {
    length = TndParseDimension(value.GetStringRef());
  } else {
    return false;
  }
  if (!std::isfinite(length)) return false;
  pixels = TndClampToInteger<int32_t>(std::clamp(length, -double{kMaxDimension}, double{kMaxDimension}));
  return true;
}

// Two dimensions from an array of two.
bool ReadDimensionPair(const CTndVariant& value, int32_t& first, int32_t& second) {
  if (value.GetType() != CTndVariant::TYPE_VECTOR || value.Count() != 2) return false;
  const TndVariantVector& parts = value.GetVector();
  int32_t a = 0;
  int32_t b = 0;
  if (!parts[0] || !parts[1] || !ReadDimension(*parts[0], a) || !ReadDimension(*parts[1], b)) {
    return false;
  }
  first = a;
  second = b;
  return true;
}

// A flag from a truth value or a number (0 is false).
bool ReadFlag(const CTndVariant& value, bool& flag) {
  if (!TndRecord::IsNumberOrBool(value)) return false;
  flag = value.ToBool();
  return true;
}

// A colour as TndParseColor reads it: an ARGB integer, [r, g, b] or
// [a, r, g, b]. Other kinds would read as transparent black.
bool ReadColor(const CTndVariant& value, uint32_t& argb) {
  const bool integer =
      value.IsNumber() && value.GetType() != CTndVariant::TYPE_FLOAT && value.GetType() != CTndVariant::TYPE_DOUBLE;
  const bool components = value.GetType() == CTndVariant::TYPE_VECTOR && (value.Count() == 3 || value.Count() == 4);
  if (!integer && !components) return false;
  argb = TndParseColor(value);
  return true;
}

int32_t ReadGravity(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return TndParseGravity(value.GetStringRef());
  return value.ToInt32();
}

// A margin: pixels, or a share of the viewport or parent ("%", "vw", "vh").
bool ReadMargin(const CTndVariant& value, int32_t& unit, float& raw, int32_t& pixels) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const std::string_view text(value.GetStringRef());
    double number = NAN;
    std::from_chars(text.data(), text.data() + text.size(), number);
    const auto endsWith = [&text](std::string_view suffix) {
      return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
    };
    const int32_t share = endsWith("%")    ? kMarginUnitPercentOfParent
                          : endsWith("vw") ? kMarginUnitViewportWidth
                          : endsWith("vh") ? kMarginUnitViewportHeight
                                           : kMarginUnitPixels;
    if (share != kMarginUnitPixels) {
      if (!std::isfinite(number)) return false;
      unit = share;
      raw = static_cast<float>(number / 100.0);
      pixels = 0;
      return true;
    }
  }
  int32_t length = 0;
  if (!ReadDimension(value, length)) return false;
  unit = kMarginUnitPixels;
  raw = static_cast<float>(length);
  pixels = length;
  return true;
}

// "visible", "touchable", "alpha", "rotationx" and "color".
void LoadLook(CDisplayObject& object, const CTndVariant& record) {
  bool flag = false;
  if (const CTndVariant* visible = TndRecord::MemberPointer(record, "visible")) {
    if (!ReadFlag(*visible, flag)) {
      LogSkipped(object, "visible");
    } else {
      object.SetVisible(flag);
    }
  }
  if (const CTndVariant* touchable = TndRecord::MemberPointer(record, "touchable")) {
    if (!ReadFlag(*touchable, flag)) {
      LogSkipped(object, "touchable");
    } else {
      object.SetTouchable(flag);
    }
  }
  if (const CTndVariant* alpha = TndRecord::MemberPointer(record, "alpha")) {
    if (!TndRecord::IsNumberOrBool(*alpha)) {
      LogSkipped(object, "alpha");
    } else {
      object.SetAlpha(alpha->ToFloat());
    }
  }
  // A picture of a 3D scene turned in depth (a floor, a wall) is a record
  // like any other.
  if (const CTndVariant* turn = TndRecord::MemberPointer(record, "rotationx")) {
    const double degrees = TndRecord::IsNumberOrBool(*turn) ? turn->ToDouble() : NAN;
    if (!std::isfinite(degrees) || std::abs(degrees) > 360.0) {
      LogSkipped(object, "rotationx");
    } else {
      object.SetRotationX(static_cast<float>(degrees));
    }
  }
  uint32_t argb = 0;
  if (const CTndVariant* color = TndRecord::MemberPointer(record, "color")) {
    if (!ReadColor(*color, argb)) {
      LogSkipped(object, "color");
    } else {
      object.SetColor(argb);
    }
  }
}

// An animatable property: its lower-case name, how it is read into a
// variant of its type and how a variant is written to it.
struct SProperty {
  std::string_view name;
  CTndVariant (*get)(const CDisplayObject& object);
  void (*set)(CDisplayObject& object, const CTndVariant& value);
};

// Writes a layout field and asks for a layout when it changed.
template <typename TValue>
void SetLayoutField(CDisplayObject& object, TValue CLayoutParams::*field, TValue value) {
  CLayoutParams& params = *object.GetLayoutParams();
  if (params.*field == value) return;
  params.*field = value;
  object.RequestLayout();
}

// Writes a margin in pixels and asks for a layout when it changed.
void SetPixelMargin(CDisplayObject& object, int32_t CLayoutParams::*unit, float CLayoutParams::*raw,
                    int32_t CLayoutParams::*pixels, const CTndVariant& value) {
  CLayoutParams& params = *object.GetLayoutParams();
  const int32_t margin = value.ToInt32();
  if (params.*unit == kMarginUnitPixels && params.*pixels == margin) return;
  params.*unit = kMarginUnitPixels;
  params.*raw = static_cast<float>(margin);
  params.*pixels = margin;
  object.RequestLayout();
}

const SProperty kProperties[] = {
    {"x", [](const CDisplayObject& o) { return CTndVariant(o.GetX()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetX(v.ToInt32()); }},
    {"y", [](const CDisplayObject& o) { return CTndVariant(o.GetY()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetY(v.ToInt32()); }},
    {"z", [](const CDisplayObject& o) { return CTndVariant(o.GetZ()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetZ(v.ToInt32()); }},
    {"width", [](const CDisplayObject& o) { return CTndVariant(o.GetWidth()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetWidth(v.ToInt32()); }},
    {"height", [](const CDisplayObject& o) { return CTndVariant(o.GetHeight()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetHeight(v.ToInt32()); }},
    {"pivotx", [](const CDisplayObject& o) { return CTndVariant(o.GetPivotX()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetPivotX(v.ToInt32()); }},
    {"pivoty", [](const CDisplayObject& o) { return CTndVariant(o.GetPivotY()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetPivotY(v.ToInt32()); }},
    {"zorder", [](const CDisplayObject& o) { return CTndVariant(o.GetZOrder()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetZOrder(v.ToInt32()); }},
    {"alpha", [](const CDisplayObject& o) { return FloatValue(o.GetAlpha()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetAlpha(v.ToFloat()); }},
    {"rotation", [](const CDisplayObject& o) { return FloatValue(o.GetRotation()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetRotation(v.ToFloat()); }},
    {"rotationx", [](const CDisplayObject& o) { return FloatValue(o.GetRotationX()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetRotationX(v.ToFloat()); }},
    {"rotationy", [](const CDisplayObject& o) { return FloatValue(o.GetRotationY()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetRotationY(v.ToFloat()); }},
    {"skewx", [](const CDisplayObject& o) { return CTndVariant(o.GetSkewX()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetSkewX(v.ToInt32()); }},
    {"skewy", [](const CDisplayObject& o) { return CTndVariant(o.GetSkewY()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetSkewY(v.ToInt32()); }},
    {"scale", [](const CDisplayObject& o) { return FloatValue(o.GetScale()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetScale(v.ToFloat()); }},
    {"scalex", [](const CDisplayObject& o) { return FloatValue(o.GetScaleX()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetScaleX(v.ToFloat()); }},
    {"scaley", [](const CDisplayObject& o) { return FloatValue(o.GetScaleY()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetScaleY(v.ToFloat()); }},
    {"cliparearight", [](const CDisplayObject& o) { return FloatValue(o.GetClipRectArea().right); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SRectF area = o.GetClipRectArea();
       area.right = v.ToFloat();
       o.SetClipRectArea(area);
     }},
    {"visible", [](const CDisplayObject& o) { return CTndVariant(o.IsVisible()); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetVisible(v.ToBool()); }},
    {"color",
     [](const CDisplayObject& o) {
       CTndVariant color;
       color.SetUInt32(o.GetColor());
       return color;
     },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetColor(static_cast<uint32_t>(v.ToInt64() & 0xFFFFFFFF)); }},
    {"colorred", [](const CDisplayObject& o) { return ColorByteValue(o.GetColor(), 16); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetColor(WithColorByte(o.GetColor(), 16, v)); }},
    {"colorgreen", [](const CDisplayObject& o) { return ColorByteValue(o.GetColor(), 8); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetColor(WithColorByte(o.GetColor(), 8, v)); }},
    {"colorblue", [](const CDisplayObject& o) { return ColorByteValue(o.GetColor(), 0); },
     [](CDisplayObject& o, const CTndVariant& v) { o.SetColor(WithColorByte(o.GetColor(), 0, v)); }},
    {"layout_width", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_layoutWidth); },
     [](CDisplayObject& o, const CTndVariant& v) { SetLayoutField(o, &CLayoutParams::m_layoutWidth, v.ToInt32()); }},
    {"layout_height", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_layoutHeight); },
     [](CDisplayObject& o, const CTndVariant& v) { SetLayoutField(o, &CLayoutParams::m_layoutHeight, v.ToInt32()); }},
    {"layout_marginleft", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_leftMargin); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SetPixelMargin(o, &CLayoutParams::m_leftMarginUnit, &CLayoutParams::m_leftMarginValue,
                      &CLayoutParams::m_leftMargin, v);
     }},
    {"layout_margintop", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_topMargin); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SetPixelMargin(o, &CLayoutParams::m_topMarginUnit, &CLayoutParams::m_topMarginValue, &CLayoutParams::m_topMargin,
                      v);
     }},
    {"layout_marginright", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_rightMargin); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SetPixelMargin(o, &CLayoutParams::m_rightMarginUnit, &CLayoutParams::m_rightMarginValue,
                      &CLayoutParams::m_rightMargin, v);
     }},
    {"layout_marginbottom", [](const CDisplayObject& o) { return CTndVariant(o.GetLayoutParams()->m_bottomMargin); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SetPixelMargin(o, &CLayoutParams::m_bottomMarginUnit, &CLayoutParams::m_bottomMarginValue,
                      &CLayoutParams::m_bottomMargin, v);
     }},
    // A thumb moved over its bar by a tween: the share of the parent's width.
    {"relativex", [](const CDisplayObject& o) { return FloatValue(o.GetLayoutParams()->m_relativeX); },
     [](CDisplayObject& o, const CTndVariant& v) {
       SetLayoutField(o, &CLayoutParams::m_relativePosition, true);
       SetLayoutField(o, &CLayoutParams::m_relativeX, v.ToFloat());
     }},
    {"layout_weight", [](const CDisplayObject& o) { return FloatValue(o.GetLayoutParams()->m_weight); },
     [](CDisplayObject& o, const CTndVariant& v) { SetLayoutField(o, &CLayoutParams::m_weight, v.ToFloat()); }},
};

// Property names compare case-insensitively.
const SProperty* FindProperty(const TTndString<char>& name) {
  const TTndString<char> key = Lower(name);
  for (const SProperty& property : kProperties) {
    if (property.name == std::string_view(key)) return &property;
  }
  return nullptr;
}

}  // namespace

bool CDisplayObject::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  // An unknown name leaves the value as it was and still answers true: tween
  // key values rely on a display object always answering.
  if (const SProperty* const property = FindProperty(name)) value = property->get(*this);
  return true;
}

bool CDisplayObject::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  const SProperty* const property = FindProperty(name);
  if (!property) return false;
  property->set(*this, value);
  return true;
}

void CDisplayObject::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* name = TndRecord::MemberPointer(record, "name")) {
    if (name->GetType() != CTndVariant::TYPE_STRING) {
      LogSkipped(*this, "name");
    } else {
      SetName(name->GetStringRef());
    }
  }
  if (const CTndVariant* tag = TndRecord::MemberPointer(record, "tag")) m_tag.DeepCopyFrom(*tag);
  if (const CTndVariant* gravity = TndRecord::MemberPointer(record, "gravity")) m_gravity = ReadGravity(*gravity);
  if (const CTndVariant* clip = TndRecord::MemberPointer(record, "cliprectarea")) SetClipToOwnArea(clip->ToBool());
  LoadLook(*this, record);
  LoadSizeLimits(record);
  LoadPadding(record);
  LoadLayoutDefinition(record);
}

void CDisplayObject::LoadSizeLimits(const CTndVariant& record) {
  int32_t width = 0;
  int32_t height = 0;
  if (const CTndVariant* minimum = TndRecord::MemberPointer(record, "size_min")) {
    if (!ReadDimensionPair(*minimum, width, height)) {
      LogSkipped(*this, "size_min");
    } else {
      SetMinSize(std::max(0, width), std::max(0, height));
    }
  }
  if (const CTndVariant* maximum = TndRecord::MemberPointer(record, "size_max")) {
    if (!ReadDimensionPair(*maximum, width, height)) {
      LogSkipped(*this, "size_max");
    } else {
      SetMaxSize(width, height);
    }
  }
}

void CDisplayObject::LoadPadding(const CTndVariant& record) {
  SRect padding = m_padding;
  if (const CTndVariant* all = TndRecord::MemberPointer(record, "padding")) {
    int32_t pixels = 0;
    if (all->GetType() == CTndVariant::TYPE_VECTOR && all->Count() == 4) {
      const TndVariantVector& parts = all->GetVector();
      int32_t* const edges[4] = {&padding.left, &padding.top, &padding.right, &padding.bottom};
      for (size_t index = 0; index < 4; ++index) {
        if (parts[index] && ReadDimension(*parts[index], pixels)) *edges[index] = pixels;
      }
    } else if (ReadDimension(*all, pixels)) {
      padding = SRect{pixels, pixels, pixels, pixels};
    } else {
      LogSkipped(*this, "padding");
    }
  }
  const std::pair<const char*, int32_t*> edges[] = {{"paddingLeft", &padding.left},
                                                    {"paddingTop", &padding.top},
                                                    {"paddingRight", &padding.right},
                                                    {"paddingBottom", &padding.bottom}};
  for (const auto& [key, edge] : edges) {
    const CTndVariant* value = TndRecord::MemberPointer(record, key);
    if (value && !ReadDimension(*value, *edge)) LogSkipped(*this, key);
  }
  SetPadding(padding.left, padding.top, padding.right, padding.bottom);
}

void CDisplayObject::LoadLayoutDefinition(const CTndVariant& record) {
  CLayoutParams& params = *m_layoutParams;
  const CLayoutParams before = params;
  if (const CTndVariant* width = TndRecord::MemberPointer(record, "layout_width")) {
    if (!TndParseLayoutValue(*width, params.m_layoutWidth, params.m_widthFraction)) {
      LogSkipped(*this, "layout_width");
    }
  }
  if (const CTndVariant* height = TndRecord::MemberPointer(record, "layout_height")) {
    if (!TndParseLayoutValue(*height, params.m_layoutHeight, params.m_heightFraction)) {
      LogSkipped(*this, "layout_height");
    }
  }
  struct SMarginKey {
    const char* key;
    int32_t* unit;
    float* raw;
    int32_t* pixels;
  };
  const SMarginKey margins[] = {
      {"layout_marginLeft", &params.m_leftMarginUnit, &params.m_leftMarginValue, &params.m_leftMargin},
      {"layout_marginTop", &params.m_topMarginUnit, &params.m_topMarginValue, &params.m_topMargin},
      {"layout_marginRight", &params.m_rightMarginUnit, &params.m_rightMarginValue, &params.m_rightMargin},
      {"layout_marginBottom", &params.m_bottomMarginUnit, &params.m_bottomMarginValue, &params.m_bottomMargin}};
  for (const SMarginKey& margin : margins) {
    const CTndVariant* value = TndRecord::MemberPointer(record, margin.key);
    if (value && !ReadMargin(*value, *margin.unit, *margin.raw, *margin.pixels)) {
      LogSkipped(*this, margin.key);
    }
  }
  if (params.HasViewportMargins()) params.m_viewportMarginsPending = true;
  if (const CTndVariant* weight = TndRecord::MemberPointer(record, "layout_weight")) {
    params.m_weight = weight->ToFloat();
  }
  if (const CTndVariant* gravity = TndRecord::MemberPointer(record, "layout_gravity")) {
    params.m_gravity = ReadGravity(*gravity);
  }
  if (const CTndVariant* ignore = TndRecord::MemberPointer(record, "layout_ignore_measure")) {
    params.m_ignoreMeasure = ignore->ToBool();
  }
  if (const CTndVariant* pivot = TndRecord::MemberPointer(record, "layout_pivot")) {
    if (pivot->GetType() == CTndVariant::TYPE_VECTOR && pivot->Count() == 2 && pivot->GetVector()[0] &&
        pivot->GetVector()[1]) {
      params.m_pivotX = pivot->GetVector()[0]->ToFloat() / 100.0f;
      params.m_pivotY = pivot->GetVector()[1]->ToFloat() / 100.0f;
    } else {
      LogSkipped(*this, "layout_pivot");
    }
  }
  if (params.IsDifferent(before)) {
    params.m_changed = true;
    RequestLayout();
  }
}

}  // namespace libvint
