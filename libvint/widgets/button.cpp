#include "libvint/widgets/button.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

constexpr int32_t kHandCursor = 3;
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kTouchAreaGrowth = 50;

const char* const kTextureKeys[] = {"texture",      "texture_down",     "texture_disabled",
                                    "texture_over", "texture_selected", "texture_selected_over"};
const char* const kImageKeys[] = {"adjustViewBounds", "scaletype", "scale_area", "active_area"};
const char* const kLayoutSizeKeys[] = {"layout_size", "layout_width", "layout_height"};
const char* const kTextKeys[] = {"text", "align",  "font",   "font_size",   "autoscale", "uppercase",
                                 "bold", "italic", "border", "langid_text", "wordwrap"};
// The button's names of text-field keys, and the text field's own names.
const char* const kRenamedTextKeys[][2] = {
    {"textFilter", "filter"},           {"textFilterData", "filter_data"}, {"textExactBounds", "exactBounds"},
    {"textLineSpacing", "lineSpacing"}, {"textSmoothing", "smoothing"},    {"textMipmaps", "mipmaps"},
};

int32_t Exactly(int32_t size) { return MeasureSpec::MakeMeasureSpec(std::max(size, 0), MeasureSpec::EXACTLY); }

uint32_t Opaque(SRgbColor color) { return 0xFF000000u | (color.rgb & 0x00FFFFFFu); }

bool IsValidArea(const SRect& area) { return area.right >= area.left && area.bottom >= area.top; }

void CopyKey(const CTndVariant& from, const char* key, CTndVariant& to, const char* toKey) {
  if (const CTndVariant* value = TndRecord::MemberPointer(from, key)) to.SetKey(toKey, *value);
}

// Each pair of a record put into another, replacing what it holds.
void MergePairs(const CTndVariant* pairs, CTndVariant& into) {
  if (!pairs || pairs->GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, value] : pairs->GetMap()) into.SetKey(key.c_str(), *value);
}

int32_t RecordInt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndRecord::MemberPointer(record, key);
  return value ? value->ToInt32() : 0;
}

void MatchParent(CDisplayObject& part) {
  part.GetLayoutParams()->m_layoutWidth = kLayoutMatchParent;
  part.GetLayoutParams()->m_layoutHeight = kLayoutMatchParent;
}

}  // namespace

std::shared_ptr<CButton> CButton::Create() { return TndCreate<CButton>(); }

std::shared_ptr<CDisplayObject> CButton::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CButton>(&record);
}

// The parts are made with make_shared, not Create, so that running out of
// memory reaches CButton::Create's guard instead of leaving a part null.
CButton::CButton()
    : m_container(std::make_shared<CDisplayObject>()),
      m_image(std::make_shared<CImage>()),
      m_text(std::make_shared<CTextField>()) {
  MatchParent(*m_container);
  MatchParent(*m_image);
  MatchParent(*m_text);
  AddChild(m_container);
  m_container->AddChild(m_image);
  m_container->AddChild(m_text);
  SetTouchable(true);
  SetCursor(kHandCursor);
  SetColor(0xFFFFFFFF);
  SetGPUProgramName("ShaderSprite2D");
}

CButton::~CButton() = default;

void CButton::SetMinWidth(int32_t minWidth) {
  CLayoutBase::SetMinSize(minWidth, GetMinHeight());
  m_image->SetMinWidth(minWidth);
  m_text->SetMinWidth(minWidth);
}

void CButton::SetMinHeight(int32_t minHeight) {
  CLayoutBase::SetMinSize(GetMinWidth(), minHeight);
  m_image->SetMinHeight(minHeight);
  m_text->SetMinHeight(minHeight);
}

void CButton::SetMinSize(int32_t minWidth, int32_t minHeight) {
  CLayoutBase::SetMinSize(minWidth, minHeight);
  m_image->SetMinSize(minWidth, minHeight);
  m_text->SetMinSize(minWidth, minHeight);
}

void CButton::SetMaxWidth(int32_t maxWidth) {
  CLayoutBase::SetMaxSize(maxWidth, GetMaxHeight());
  m_image->SetMaxWidth(maxWidth);
  m_text->SetMaxWidth(maxWidth);
}

void CButton::SetMaxHeight(int32_t maxHeight) {
  CLayoutBase::SetMaxSize(GetMaxWidth(), maxHeight);
  m_image->SetMaxHeight(maxHeight);
  m_text->SetMaxHeight(maxHeight);
}

void CButton::SetMaxSize(int32_t maxWidth, int32_t maxHeight) {
  CLayoutBase::SetMaxSize(maxWidth, maxHeight);
  m_image->SetMaxSize(maxWidth, maxHeight);
  m_text->SetMaxSize(maxWidth, maxHeight);
}

void CButton::SetVisible(bool visible) {
  if (!visible) EndPress();
  CLayoutBase::SetVisible(visible);
  RefreshState();
}

void CButton::SetTouchable(bool touchable) {
  if (!touchable) EndPress();
  CLayoutBase::SetTouchable(touchable);
  RefreshState();
}

void CButton::SetEnabled(bool enabled) {
  if (!enabled) EndPress();
  CLayoutBase::SetEnabled(enabled);
  RefreshState();
}

void CButton::SetSelected(bool selected) {
  if (selected != IsSelected()) {
    CLayoutBase::SetSelected(selected);
    Invalidate(true);
  }
  RefreshState();
}

int32_t CButton::GetCursor() const { return IsEnabled() && IsTouchable() ? CLayoutBase::GetCursor() : kArrowCursor; }

void CButton::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  // The button's own colour (the base's "color") is the tint of its plain look.
  LoadTextureKeys(record);
  LoadLookValues(record);
  const bool areas = LoadImagePart(record);
  LoadStateColors(record);
  LoadTextPart(record);
  const bool textColors = LoadTextColors(record);
  if (textColors || areas) RefreshState();
  LoadOverlay(record);
}

void* CButton::QueryKind(int32_t kind) {
  switch (kind) {
    case kQueryKindDisplayObject:
    case kQueryKindQuad:
      return static_cast<CDisplayObject*>(this);
    case kQueryKindImage:
      return m_image->QueryKind(kQueryKindImage);
    case kQueryKindButton:
      return static_cast<IButtonObject*>(this);
    case kQueryKindTextField:
      return m_text->QueryKind(kQueryKindTextField);
    default:
      return nullptr;
  }
}

void CButton::OnSizeChanged() {
  CLayoutBase::OnSizeChanged();
  IStage* stage = GetStage();
  if (GetParent() && stage && !stage->IsLocked()) return;
  m_image->SetSize(GetWidth(), GetHeight());
  m_text->SetSize(GetWidth(), GetHeight());
  RefreshState();
}

void CButton::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t boxLeft = GetPaddingLeft();
  const int32_t boxTop = GetPaddingTop();
  const int32_t boxRight = right - left - GetPaddingRight();
  const int32_t boxBottom = bottom - top - GetPaddingBottom();
  for (int32_t index = 0; index < m_container->GetNumChildren(); ++index) {
    CDisplayObject& child = *m_container->GetChildObjectAt(index);
    if (child.IsVisible()) LayoutChildByGravity(child, boxLeft, boxTop, boxRight, boxBottom, false);
  }
  m_container->ClearLayoutFlags();
  for (int32_t index = 1; index < GetNumChildren(); ++index) {
    LayoutChildByGravity(*GetChildObjectAt(index), boxLeft, boxTop, boxRight, boxBottom, false);
  }
  ClearLayoutFlags();
}

void CButton::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (m_textMaster) {
    MeasureByText(widthSpec, heightSpec);
  } else {
    MeasureByImage(widthSpec, heightSpec);
  }
}

bool CButton::OnTouchBegin(const CTndVariant& record) {
  if (!TakesInput() || m_tracking) return false;
  m_tracking = true;
  m_down = true;
  UpdateTouchArea(kTouchAreaGrowth, kTouchAreaGrowth);
  RefreshState();
  PlaySound(m_downSoundId);
  Raise("button_touch_began", record);
  return CLayoutBase::OnTouchBegin(record);
}

bool CButton::OnTouchEnd(const CTndVariant& record) {
  if (!m_tracking) return false;
  m_tracking = false;
  m_down = false;
  RefreshState();
  if (!IsInTouchArea(record)) return false;
  PlaySound(m_upSoundId);
  const bool handled = CLayoutBase::OnTouchEnd(record);
  Raise("button_touch_ended", record);
  return handled;
}

bool CButton::OnMouseEnter(const CTndVariant& record) {
  if (!TakesInput()) return false;
  if (!m_hovered) {
    m_hovered = true;
    RefreshState();
  }
  Raise("button_touch_moved", record);
  return CLayoutBase::OnMouseEnter(record);
}

bool CButton::OnTouchMove(const CTndVariant& record) {
  if (!TakesInput()) return false;
  if (m_tracking) {
    const bool inside = IsInTouchArea(record);
    if (m_down != inside) {
      m_down = inside;
      m_hovered = inside;
      RefreshState();
    }
  }
  Raise("button_touch_moved", record);
  return CLayoutBase::OnTouchMove(record);
}

bool CButton::OnMouseLeave(const CTndVariant& record) {
  const bool changed = m_tracking || m_down || m_hovered;
  EndPress();
  if (changed) RefreshState();
  return CLayoutBase::OnMouseLeave(record);
}

bool CButton::OnTouchCancel(const CTndVariant& record) {
  if (m_tracking) {
    m_tracking = false;
    m_down = false;
    RefreshState();
  }
  return CLayoutBase::OnTouchCancel(record);
}

void CButton::RefreshState() {
  CTreeLock lock(*this);
  m_container->SetPosition(GetPaddingLeft(), GetPaddingTop());
  m_container->SetScale3(1.0f, 1.0f, 1.0f);
  m_container->SetAlpha(1.0f);
  const std::shared_ptr<ITexture> shown = m_image->GetTexture();
  std::shared_ptr<ITexture> texture;
  SRect area;
  ChooseTexture(texture, area);
  m_image->SetTexture(texture);
  m_image->SetScaleArea(area.left, area.top, area.right, area.bottom);
  m_text->SetColor(ChooseTextColor());
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  if (texture) texture->GetSize(textureWidth, textureHeight);
  IStage* stage = GetStage();
  if ((!stage || stage->IsLocked()) && texture) {
    // The image takes its texture's size, and the button the image's.
    m_image->SetSize(textureWidth, textureHeight);
    SetSize(m_image->GetWidth(), m_image->GetHeight());
    m_text->SetSize(GetWidth(), GetHeight());
  }
  const bool resized = textureWidth != m_shownTextureWidth || textureHeight != m_shownTextureHeight;
  if (shown && texture && (shown != texture || resized)) RequestLayout();
  m_shownTextureWidth = textureWidth;
  m_shownTextureHeight = textureHeight;
  ApplyLook();
}

void CButton::UpdateTouchArea(int32_t extraWidth, int32_t extraHeight) {
  if (!GetStage()) return;
  SRect bounds;
  GetBounds(nullptr, bounds);
  const int32_t halfWidth = extraWidth >> 1;
  const int32_t halfHeight = extraHeight >> 1;
  m_touchArea = {bounds.left - halfWidth, bounds.top - halfHeight, bounds.right + halfWidth,
                 bounds.bottom + halfHeight};
}

void CButton::SetTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetTexture(texture);
}

void CButton::SetTexture(const std::shared_ptr<ITexture>& texture) { ChangeTexture(m_normalTexture, texture); }

void CButton::SetDownTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetDownTexture(texture);
}

void CButton::SetDownTexture(const std::shared_ptr<ITexture>& texture) { ChangeTexture(m_downTexture, texture); }

void CButton::SetDisabledTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetDisabledTexture(texture);
}

void CButton::SetDisabledTexture(const std::shared_ptr<ITexture>& texture) {
  ChangeTexture(m_disabledTexture, texture);
}

void CButton::SetOverTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetOverTexture(texture);
}

void CButton::SetOverTexture(const std::shared_ptr<ITexture>& texture) { ChangeTexture(m_overTexture, texture); }

void CButton::SetSelectedTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetSelectedTexture(texture);
}

void CButton::SetSelectedTexture(const std::shared_ptr<ITexture>& texture) {
  ChangeTexture(m_selectedTexture, texture);
}

void CButton::SetSelectedOverTextureByName(const TTndString<char>& name) {
  bool found = false;
  const std::shared_ptr<ITexture> texture = FindTexture(name, found);
  if (found) SetSelectedOverTexture(texture);
}

void CButton::SetSelectedOverTexture(const std::shared_ptr<ITexture>& texture) {
  ChangeTexture(m_selectedOverTexture, texture);
}

void CButton::SetDisabledAlpha(float alpha) { ChangeValue(m_disabledAlpha, alpha); }

void CButton::SetDownScale(float scale) { ChangeValue(m_downScale, scale); }

void CButton::SetDownAlpha(float alpha) { ChangeValue(m_downAlpha, alpha); }

void CButton::SetOverScale(float scale) { ChangeValue(m_overScale, scale); }

void CButton::SetDownColor(SRgbColor color) { ChangeColor(m_downColor, Opaque(color)); }

void CButton::SetDownColor(uint32_t argb) { ChangeColor(m_downColor, argb); }

void CButton::SetOverColor(SRgbColor color) { ChangeColor(m_overColor, Opaque(color)); }

void CButton::SetOverColor(uint32_t argb) { ChangeColor(m_overColor, argb); }

void CButton::SetDisabledColor(SRgbColor color) { ChangeColor(m_disabledColor, Opaque(color)); }

void CButton::SetDisabledColor(uint32_t argb) { ChangeColor(m_disabledColor, argb); }

bool CButton::TakesInput() const { return IsEnabled() && IsTouchable() && IsVisible(); }

void CButton::EndPress() {
  m_tracking = false;
  m_down = false;
  m_hovered = false;
}

void CButton::ChangeTexture(std::shared_ptr<ITexture>& field, const std::shared_ptr<ITexture>& texture) {
  if (field == texture) return;
  field = texture;
  RefreshState();
}

std::shared_ptr<ITexture> CButton::FindTexture(const TTndString<char>& name, bool& found) const {
  CAssetsManager* assets = TndFindAssetsManager();
  found = assets != nullptr;
  return assets && !name.empty() ? assets->GetTexture(name) : nullptr;
}

void CButton::ChangeValue(float& field, float value) {
  if (field == value) return;
  field = value;
  RefreshState();
}

void CButton::ChangeColor(uint32_t& field, uint32_t argb) {
  if (field == argb) return;
  field = argb;
  RefreshState();
}

void CButton::ChooseTexture(std::shared_ptr<ITexture>& texture, SRect& area) const {
  const bool selected = IsSelected();
  texture = selected && m_selectedTexture ? m_selectedTexture : m_normalTexture;
  area = selected && IsValidArea(m_areas[kAreaSelected]) ? m_areas[kAreaSelected] : m_areas[kAreaNormal];
  if (!IsEnabled() && m_disabledTexture) {
    texture = m_disabledTexture;
    area = m_areas[kAreaDisabled];
  } else if (m_down && m_downTexture) {
    texture = m_downTexture;
    area = m_areas[kAreaDown];
  } else if (m_hovered && selected && m_selectedOverTexture) {
    texture = m_selectedOverTexture;
    area = m_areas[kAreaSelectedOver];
  } else if (m_hovered && !selected && m_overTexture) {
    texture = m_overTexture;
    area = m_areas[kAreaOver];
  }
}

uint32_t CButton::ChooseTextColor() const {
  if (!IsEnabled()) return m_hasDisabledTextColor ? m_disabledTextColor : m_textColor;
  if (m_hovered && m_hasOverTextColor) return m_overTextColor;
  return m_hasSelectedTextColor ? m_selectedTextColor : m_textColor;
}

void CButton::ApplyLook() {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t tint = GetColor();
  float alpha = 1.0f;
  const bool selected = IsSelected();
  const auto imageWidth = static_cast<float>(m_image->GetWidth());
  const auto imageHeight = static_cast<float>(m_image->GetHeight());
  if (!IsEnabled()) {
    alpha = m_disabledAlpha;
    tint = m_disabledColor;
  } else if (m_down) {
    alpha = m_downAlpha;
    scaleX = scaleY = m_downScale;
    const float shrink = (1.0f - m_downScale) * 0.5f;
    offsetX = TndClampToInteger<int32_t>(std::floor(shrink * imageWidth + 0.5f));
    offsetY = TndClampToInteger<int32_t>(std::floor(shrink * imageHeight + 0.5f));
    tint = selected ? m_selectedDownColor : m_downColor;
  } else if (m_hovered) {
    scaleX = scaleY = m_overScale;
    const float shrink = (1.0f - m_overScale) * 0.5f;
    offsetX = TndClampToInteger<int32_t>(shrink * imageWidth);
    offsetY = TndClampToInteger<int32_t>(shrink * imageHeight);
    tint = selected ? m_selectedOverColor : m_overColor;
  } else if (selected) {
    tint = m_selectedColor;
  }
  m_container->SetPosition(GetPaddingLeft() + offsetX, GetPaddingTop() + offsetY);
  m_container->SetAlpha(alpha);
  m_container->SetScale3(scaleX, scaleY, 1.0f);
  m_image->SetColor(tint);
  Invalidate(true);
}

bool CButton::ToStagePoint(const CTndVariant& record, SPoint& point) const {
  const IStage* stage = GetStage();
  const auto* stageObject = dynamic_cast<const CDisplayObject*>(stage);
  if (!stage || !stageObject) return false;
  const SRect viewport = stage->GetViewportRect();
  const int64_t viewportWidth = int64_t{viewport.right} - viewport.left;
  const int64_t viewportHeight = int64_t{viewport.bottom} - viewport.top;
  // Without a viewport no point of the window maps onto the stage.
  if (viewportWidth == 0 || viewportHeight == 0) return false;
  const int64_t x = (RecordInt(record, "x") - int64_t{viewport.left}) * stageObject->GetWidth() / viewportWidth;
  const int64_t y =
      int64_t{stageObject->GetHeight()} * (RecordInt(record, "y") - int64_t{viewport.top}) / viewportHeight;
  point.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
  point.y = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
  return true;
}

bool CButton::IsInTouchArea(const CTndVariant& record) const {
  SPoint point;
  return ToStagePoint(record, point) && m_touchArea.Contains(point);
}

void CButton::PlaySound(const TTndString<char>& id) const {
  if (id.empty()) return;
  CBoss* boss = CBoss::FindInstance();
  if (ISoundsManager* sounds = boss ? boss->GetSoundsManager() : nullptr) sounds->PlaySound(id, false, 1.0f);
}

void CButton::Raise(const char* type, const CTndVariant& record) {
  DispatchEventWith(type, false, const_cast<CTndVariant*>(&record));
}

void CButton::LoadTextureKeys(const CTndVariant& record) {
  using TSetter = void (CButton::*)(const TTndString<char>&);
  static constexpr TSetter kSetters[] = {&CButton::SetTextureByName,         &CButton::SetDownTextureByName,
                                         &CButton::SetDisabledTextureByName, &CButton::SetOverTextureByName,
                                         &CButton::SetSelectedTextureByName, &CButton::SetSelectedOverTextureByName};
  for (size_t index = 0; index < std::size(kTextureKeys); ++index) {
    const CTndVariant* value = TndRecord::MemberPointer(record, kTextureKeys[index]);
    if (value) (this->*kSetters[index])(value->GetStringRef());
  }
}

void CButton::LoadLookValues(const CTndVariant& record) {
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "alpha_disabled")) SetDisabledAlpha(value->ToFloat());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "downstate_scale")) SetDownScale(value->ToFloat());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "downstate_alpha")) SetDownAlpha(value->ToFloat());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "overstate_scale")) SetOverScale(value->ToFloat());
  const CTndVariant* down = TndRecord::MemberPointer(record, "down_soundid");
  if (down && down->GetType() == CTndVariant::TYPE_STRING) SetDownSoundId(down->GetStringRef());
  const CTndVariant* up = TndRecord::MemberPointer(record, "up_soundid");
  if (up && up->GetType() == CTndVariant::TYPE_STRING) SetUpSoundId(up->GetStringRef());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "textFieldMasterOnMeasure"))
    m_textMaster = value->ToBool();
}

bool CButton::LoadImagePart(const CTndVariant& record) {
  CTndVariant imageRecord;
  for (const char* key : kImageKeys) CopyKey(record, key, imageRecord, key);
  const CTndVariant* scaleArea = TndRecord::MemberPointer(record, "scale_area");
  const bool areas = scaleArea && scaleArea->GetType() == CTndVariant::TYPE_VECTOR && scaleArea->Count() == 4;
  if (areas) {
    const auto& values = scaleArea->GetVector();
    const int32_t x = values[0]->ToInt32();
    const int32_t y = values[1]->ToInt32();
    const SRect area{x, y, static_cast<int32_t>(int64_t{x} + values[2]->ToInt32()),
                     static_cast<int32_t>(int64_t{y} + values[3]->ToInt32())};
    std::fill(std::begin(m_areas), std::end(m_areas), area);
  }
  MergePairs(TndRecord::MemberPointer(record, "propsImgObj"), imageRecord);
  if (TndRecord::MemberPointer(record, "texture") && !m_textMaster) {
    for (const char* key : kLayoutSizeKeys) CopyKey(record, key, imageRecord, key);
  }
  if (imageRecord.GetType() == CTndVariant::TYPE_MAP) m_image->LoadDefinition(imageRecord);
  return areas;
}

void CButton::LoadStateColors(const CTndVariant& record) {
  const uint32_t own = GetColor();
  m_downColor = m_selectedDownColor = m_overColor = m_selectedOverColor = m_disabledColor = m_selectedColor = own;
  for (const char* key : {"color_down", "downstate_color"}) {
    if (const CTndVariant* value = TndRecord::MemberPointer(record, key)) m_downColor = TndParseColor(*value);
  }
  for (const char* key : {"color_over", "overstate_color"}) {
    if (const CTndVariant* value = TndRecord::MemberPointer(record, key))
      m_overColor = m_selectedOverColor = TndParseColor(*value);
  }
  for (const char* key : {"color_disabled", "disabledstate_color"}) {
    if (const CTndVariant* value = TndRecord::MemberPointer(record, key)) m_disabledColor = TndParseColor(*value);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "color_selected")) {
    m_selectedColor = m_selectedDownColor = m_selectedOverColor = TndParseColor(*value);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "color_selected_down"))
    m_selectedDownColor = TndParseColor(*value);
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "color_selected_over"))
    m_selectedOverColor = TndParseColor(*value);
}

void CButton::LoadTextPart(const CTndVariant& record) {
  CTndVariant textRecord;
  for (const char* key : kTextKeys) CopyKey(record, key, textRecord, key);
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text_color")) {
    textRecord.SetKey("color", *value);
    m_textColor = TndParseColor(*value);
  }
  for (const auto& [key, textKey] : kRenamedTextKeys) CopyKey(record, key, textRecord, textKey);
  const CTndVariant* props = TndRecord::MemberPointer(record, "propsTextObj");
  MergePairs(props, textRecord);
  if (m_textMaster) {
    for (const char* key : kLayoutSizeKeys) {
      const bool fromProps = props && props->HasKey(key);
      if (!fromProps) CopyKey(record, key, textRecord, key);
    }
  }
  if (textRecord.GetType() == CTndVariant::TYPE_MAP) m_text->LoadDefinition(textRecord);
}

bool CButton::LoadTextColors(const CTndVariant& record) {
  bool given = false;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text_color_disabled")) {
    m_disabledTextColor = TndParseColor(*value);
    m_hasDisabledTextColor = given = true;
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text_color_over")) {
    m_overTextColor = TndParseColor(*value);
    m_hasOverTextColor = given = true;
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text_color_selected")) {
    m_selectedTextColor = TndParseColor(*value);
    m_hasSelectedTextColor = given = true;
  }
  return given;
}

void CButton::LoadOverlay(const CTndVariant& record) {
  const CTndVariant* overlay = TndRecord::MemberPointer(record, "overlay");
  if (!overlay || overlay->GetType() != CTndVariant::TYPE_VECTOR || overlay->Count() == 0) return;
  CBoss* boss = CBoss::FindInstance();
  if (CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr) {
    creator->CreateChildren(m_container.get(), *overlay);
  }
}

void CButton::MeasureByText(int32_t widthSpec, int32_t heightSpec) {
  m_text->OnMeasure(widthSpec, heightSpec);
  const CLayoutParams& params = *m_text->GetLayoutParams();
  const int32_t horizontalMargins = params.m_leftMargin + params.m_rightMargin;
  const int32_t verticalMargins = params.m_topMargin + params.m_bottomMargin;
  const int32_t wantedWidth = m_text->GetMeasuredWidth() + horizontalMargins;
  const int32_t wantedHeight = m_text->GetMeasuredHeight() + verticalMargins;
  const int32_t width = std::max(std::min(wantedWidth, GetMaxWidth()), GetMinWidth());
  const int32_t height = std::max(std::min(wantedHeight, GetMaxHeight()), GetMinHeight());
  SetMeasuredDimension(width, height);
  for (int32_t index = 0; index < m_container->GetNumChildren(); ++index) {
    CDisplayObject& child = *m_container->GetChildObjectAt(index);
    if (&child != m_text.get()) {
      child.Measure(Exactly(width), Exactly(height));
    } else if (width < wantedWidth || height < wantedHeight) {
      child.Measure(Exactly(width - horizontalMargins), Exactly(height - verticalMargins));
    }
  }
  MeasureOwnChildren(width, height);
}

void CButton::MeasureByImage(int32_t widthSpec, int32_t heightSpec) {
  m_image->OnMeasure(widthSpec, heightSpec);
  const int32_t width = m_image->GetMeasuredWidth();
  const int32_t height = m_image->GetMeasuredHeight();
  for (int32_t index = 0; index < m_container->GetNumChildren(); ++index) {
    CDisplayObject& child = *m_container->GetChildObjectAt(index);
    if (&child != m_image.get()) child.Measure(Exactly(width), Exactly(height));
  }
  CLayoutBase::OnMeasure(Exactly(width), Exactly(height));
  MeasureOwnChildren(width, height);
}

// The definition's children beside the face (an amount under the caption)
// take their own layout sizes within the button, as in a frame.
void CButton::MeasureOwnChildren(int32_t width, int32_t height) {
  for (int32_t index = 1; index < GetNumChildren(); ++index) {
    CDisplayObject& child = *GetChildObjectAt(index);
    if (child.IsVisible()) MeasureChildWithMargins(child, Exactly(width), 0, Exactly(height), 0);
  }
}

}  // namespace libvint
