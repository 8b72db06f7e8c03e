#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "libvint/display/layout_base.h"
#include "libvint/widgets/ibutton_object.h"

namespace libvint {

class CImage;
class CTextField;

// The push button: an image part and a text part in an inner container,
// whose texture, nine-patch area, tint, fade, scale and text colour follow
// the button's look (disabled over pressed over hovered, each plain or
// selected). A press plays the down sound; a release within the touch area
// (the button's stage bounds grown by 25 pixels on each side) plays the up
// sound and is a click (the display object's touch-end handling). Raises
// "button_touch_began", "button_touch_ended" and "button_touch_moved" with
// the input record as data. Made by definition files as "button":
//   {"type": "button", "texture": "ui/button", "texture_down": "ui/button-pressed",
//    "text": "OK", "font": "DejaVuSans", "text_color": [255, 255, 255], "up_soundid": "click"}
class CButton : public CLayoutBase, public IButtonObject {
 public:
  // A new button, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CButton> Create();
  // The creator of "button": Create, then LoadDefinition for a map.
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Makes the container, the image part and the text part; touchable, with
  // the hand cursor and an opaque white colour.
  CButton();
  ~CButton() override;

  // Each also gives the value to the image part and the text part.
  void SetMinWidth(int32_t minWidth) override;
  void SetMinHeight(int32_t minHeight) override;
  void SetMinSize(int32_t minWidth, int32_t minHeight) override;
  void SetMaxWidth(int32_t maxWidth) override;
  void SetMaxHeight(int32_t maxHeight) override;
  void SetMaxSize(int32_t maxWidth, int32_t maxHeight) override;
  // Hiding, disabling or making untouchable also ends a press and a hover;
  // each refreshes the look.
  void SetVisible(bool visible) override;
  void SetTouchable(bool touchable) override;
  void SetEnabled(bool enabled) override;
  void SetSelected(bool selected) override;
  // The hand (or the cursor set) while enabled and touchable, else the arrow.
  int32_t GetCursor() const override;
  // The layout keys, then the button's keys; the image and text parts get
  // records of their own built from them.
  void LoadDefinition(const CTndVariant& record) override;
  // 1 and 2 the button, 3 the image part's IImage, 4 the IButtonObject, 5
  // the text part's ITextField.
  void* QueryKind(int32_t kind) override;
  void OnSizeChanged() override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Sized by the text part ("textFieldMasterOnMeasure") within the minimum
  // and maximum size, else by the image part.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  // False, without a sound, an event or a click, for a release outside the
  // touch area.
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnTouchCancel(const CTndVariant& record) override;

  // Applies the current look to the parts, under the stage lock.
  virtual void RefreshState();
  // The touch area becomes the button's stage bounds grown by half the
  // extra on each side; nothing without a stage.
  virtual void UpdateTouchArea(int32_t extraWidth, int32_t extraHeight);

  void SetTextureByName(const TTndString<char>& name) override;
  void SetTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetDownTextureByName(const TTndString<char>& name) override;
  void SetDownTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetDisabledTextureByName(const TTndString<char>& name) override;
  void SetDisabledTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetOverTextureByName(const TTndString<char>& name) override;
  void SetOverTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetSelectedTextureByName(const TTndString<char>& name) override;
  void SetSelectedTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetSelectedOverTextureByName(const TTndString<char>& name) override;
  void SetSelectedOverTexture(const std::shared_ptr<ITexture>& texture) override;
  void SetUserValue(int32_t value) override { m_userValue = value; }
  void SetDisabledAlpha(float alpha) override;
  void SetDownScale(float scale) override;
  void SetDownAlpha(float alpha) override;
  void SetOverScale(float scale) override;
  void SetDownColor(SRgbColor color) override;
  void SetDownColor(uint32_t argb) override;
  void SetOverColor(SRgbColor color) override;
  void SetOverColor(uint32_t argb) override;
  void SetDisabledColor(SRgbColor color) override;
  void SetDisabledColor(uint32_t argb) override;
  const TTndString<char>& GetDownSoundId() const override { return m_downSoundId; }
  void SetDownSoundId(const TTndString<char>& id) override { m_downSoundId = id; }
  const TTndString<char>& GetUpSoundId() const override { return m_upSoundId; }
  void SetUpSoundId(const TTndString<char>& id) override { m_upSoundId = id; }

  int32_t GetUserValue() const { return m_userValue; }
  const std::shared_ptr<CDisplayObject>& GetContainer() const { return m_container; }
  const std::shared_ptr<CImage>& GetImagePart() const { return m_image; }
  const std::shared_ptr<CTextField>& GetTextPart() const { return m_text; }
  bool IsDown() const { return m_down; }
  bool IsHovered() const { return m_hovered; }
  bool IsTracking() const { return m_tracking; }
  // In stage coordinates, as of the last press.
  const SRect& GetTouchArea() const { return m_touchArea; }
  bool IsTextMasterOnMeasure() const { return m_textMaster; }

 private:
  // The nine-patch area of each look, in this order.
  enum EArea { kAreaNormal, kAreaSelected, kAreaDown, kAreaDisabled, kAreaOver, kAreaSelectedOver, kAreaCount };

  bool TakesInput() const;
  void EndPress();
  // Sets a texture field; refreshes when it changed.
  void ChangeTexture(std::shared_ptr<ITexture>& field, const std::shared_ptr<ITexture>& texture);
  std::shared_ptr<ITexture> FindTexture(const TTndString<char>& name, bool& found) const;
  void ChangeValue(float& field, float value);
  void ChangeColor(uint32_t& field, uint32_t argb);
  void ChooseTexture(std::shared_ptr<ITexture>& texture, SRect& area) const;
  uint32_t ChooseTextColor() const;
  void ApplyLook();
  // A release or move point ("x", "y" in window pixels) in stage
  // coordinates; false without a stage or with an empty viewport.
  bool ToStagePoint(const CTndVariant& record, SPoint& point) const;
  bool IsInTouchArea(const CTndVariant& record) const;
  void PlaySound(const TTndString<char>& id) const;
  void Raise(const char* type, const CTndVariant& record);
  void LoadTextureKeys(const CTndVariant& record);
  void LoadLookValues(const CTndVariant& record);
  // True when "scale_area" set the areas of the looks.
  bool LoadImagePart(const CTndVariant& record);
  void LoadStateColors(const CTndVariant& record);
  void LoadTextPart(const CTndVariant& record);
  // True when a text colour of a look was given.
  bool LoadTextColors(const CTndVariant& record);
  void LoadOverlay(const CTndVariant& record);
  void MeasureByText(int32_t widthSpec, int32_t heightSpec);
  void MeasureByImage(int32_t widthSpec, int32_t heightSpec);
  void MeasureOwnChildren(int32_t width, int32_t height);

  std::shared_ptr<ITexture> m_normalTexture;
  std::shared_ptr<ITexture> m_downTexture;
  std::shared_ptr<ITexture> m_disabledTexture;
  std::shared_ptr<ITexture> m_overTexture;
  std::shared_ptr<ITexture> m_selectedTexture;
  std::shared_ptr<ITexture> m_selectedOverTexture;
  std::shared_ptr<CDisplayObject> m_container;
  std::shared_ptr<CImage> m_image;
  std::shared_ptr<CTextField> m_text;
  float m_disabledAlpha = 0.5f;
  float m_downAlpha = 1.0f;
  float m_downScale = 0.9f;
  float m_overScale = 1.0f;
  uint32_t m_downColor = 0xFFFFFFFF;
  uint32_t m_selectedDownColor = 0;
  uint32_t m_overColor = 0xFFFFFFFF;
  uint32_t m_selectedOverColor = 0;
  uint32_t m_disabledColor = 0xFFFFFFFF;
  uint32_t m_selectedColor = 0xFFFFFFFF;
  uint32_t m_textColor = 0;
  uint32_t m_overTextColor = 0;
  uint32_t m_disabledTextColor = 0;
  uint32_t m_selectedTextColor = 0;
  bool m_hasDisabledTextColor = false;
  bool m_hasOverTextColor = false;
  bool m_hasSelectedTextColor = false;
  TTndString<char> m_downSoundId;
  TTndString<char> m_upSoundId;
  SRect m_areas[kAreaCount];
  bool m_textMaster = false;
  int32_t m_userValue = 0;
  bool m_down = false;
  bool m_hovered = false;
  bool m_tracking = false;
  SRect m_touchArea;
  // The image part's texture size at the last refresh, to tell a texture
  // that changed size.
  int32_t m_shownTextureWidth = 0;
  int32_t m_shownTextureHeight = 0;
};

}  // namespace libvint
