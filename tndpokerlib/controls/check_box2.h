#pragma once

#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/linear_layout.h"
#include "tndpokerlib/controls/check_box_input.h"
#include "tndpokerlib/controls/internal/state_colors.h"

namespace libvint {
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// The check box and radio button of the poker screens: a row of an icon and
// a label, optionally with an auxiliary text beside or under the label.
// Icon, label and auxiliary text take a colour per interaction state
// (normal, over, down, disabled) for the unselected and the selected look;
// the label may show another language id while selected. A click toggles
// it (a radio button is only switched on by a click) and raises
// "checkbox2.event_manual_selection_changed" with the new state (bool).
// Made by definitions as "checkbox2"; lives on its stage's render thread,
// changed with the stage locked. Owners of radio groups clear the others.
class CCheckBox2 : public TCheckBoxInput<libvint::CLinearLayout> {
 public:
  CCheckBox2();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  virtual void SetText(const TTndString<char>& text);
  // Nothing without an auxiliary text.
  virtual void SetAuxText(const TTndString<char>& text);
  virtual bool IsRadioButton() const { return m_radioButton; }
  virtual void SetRadioButton(bool radio) { m_radioButton = radio; }
  // Gives the icon, the label and the auxiliary text their colour for the
  // selection and the interaction state.
  void UpdateStateColors() override;

  const std::shared_ptr<libvint::CImage>& GetIcon() const { return m_icon; }
  const std::shared_ptr<libvint::CTextField>& GetTextField() const { return m_text; }
  const std::shared_ptr<libvint::CTextField>& GetAuxTextField() const { return m_auxText; }
  const std::shared_ptr<libvint::CLinearLayout>& GetAuxContainer() const { return m_auxContainer; }

  // The linear layout's keys, then "radiobutton", "aux_text_orientation",
  // "auxTextObj" (with "auxContainerGravity"), "textObj" and "iconObj".
  // Label colours read as TndParseColor does, icon colours as plain numbers
  // (a text without digits is logged and reads 0).
  void LoadDefinition(const CTndVariant& record) override;
  void SetSelected(bool selected) override;
  bool OnTouchEnd(const CTndVariant& record) override;

 private:
  bool m_radioButton = false;
  std::shared_ptr<libvint::CImage> m_icon;
  std::shared_ptr<libvint::CLinearLayout> m_auxContainer;
  std::shared_ptr<libvint::CTextField> m_text;
  std::shared_ptr<libvint::CTextField> m_auxText;
  STndStateColors m_iconColors;
  STndStateColors m_iconSelectedColors;
  STndStateColors m_textColors;
  STndStateColors m_textSelectedColors;
  TTndString<char> m_textId;
  TTndString<char> m_selectedTextId;
  STndStateColors m_auxColors;
  STndStateColors m_auxSelectedColors;
  bool m_auxVertical = false;
};

}  // namespace tndpokerlib
