#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/display/frame_layout.h"
#include "tndpokerlib/controls/check_box_input.h"
#include "tndpokerlib/controls/internal/state_colors.h"

namespace libvint {
class CFragmentFilter;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// A frame layout that behaves as a check box, a radio button or a
// three-state check box (-1 undefined, 0 unchecked, 1 checked) and
// recolours descendants of its own content, found by child-index paths, by
// selection and interaction state. A click cycles the state (0 -> 1 -> -1
// -> 0 with three states) and raises
// "checkbox2frame.event_manual_selection_changed" with the selected flag
// after it (bool). Made by definitions as "checkbox2frame"; lives on its
// stage's render thread, changed with the stage locked. The parts are held
// weakly: a part taken out of the tree is simply no longer coloured.
class CCheckBox2Frame : public TCheckBoxInput<libvint::CFrameLayout> {
 public:
  CCheckBox2Frame();

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  virtual void SetText(const TTndString<char>& text);
  virtual void SetLangIdText(const TTndString<char>& langId);
  virtual void SetAuxText(const TTndString<char>& text);
  virtual void SetAuxLangIdText(const TTndString<char>& langId);
  virtual bool IsRadioButton() const { return m_radioButton; }
  virtual void SetRadioButton(bool radio) { m_radioButton = radio; }
  // Clicks then only press and release: no state change, no event.
  virtual void SetManualStateHandling(bool manual) { m_manualStateHandling = manual; }
  virtual bool Is3StateEnabled() const { return m_threeState; }
  virtual void Enable3State(bool enable);
  virtual int32_t Get3State() const { return m_threeStateValue; }
  // Only with three states on; the value counts by its sign.
  virtual void Set3State(int32_t value);
  void UpdateStateColors() override;

  // The frame's keys, then "radiobutton",
  // "manualStateHandling", "enable3State", "filter_selected", "overlay",
  // "auxTextData", "textData", "iconData" and "backgroundData". Colours are
  // plain numbers; a text without digits is logged and reads 0. The
  // creator makes the "children" after this read, so the overlay and the
  // parts by index path follow when the frame first joins a parent or a
  // stage, its definition then complete.
  void LoadDefinition(const CTndVariant& record) override;
  void SetStage(libvint::CStage* stage) override;
  void OnAddedToParent() override;
  void SetSelected(bool selected) override;
  bool OnTouchEnd(const CTndVariant& record) override;

 private:
  // Plain, selected and undefined looks of one part.
  struct SPartColors {
    STndStateColors plain;
    STndStateColors selected;
    STndStateColors undefined;
  };

  void ReadPartColors(const CTndVariant& record, SPartColors& colors) const;
  void BindParts();
  void ShowTextId(const TTndString<char>& langId);

  bool m_radioButton = false;
  bool m_manualStateHandling = false;
  bool m_partsBound = false;
  CTndVariant m_overlay;
  TTndString<char> m_backgroundPath;
  TTndString<char> m_iconPath;
  TTndString<char> m_textPath;
  TTndString<char> m_auxTextPath;
  std::weak_ptr<libvint::CDisplayObject> m_background;
  std::weak_ptr<libvint::CImage> m_icon;
  std::weak_ptr<libvint::CTextField> m_text;
  std::weak_ptr<libvint::CTextField> m_auxText;
  bool m_threeState = false;
  int32_t m_threeStateValue = 0;
  SPartColors m_iconColors;
  SPartColors m_textColors;
  TTndString<char> m_textId;
  TTndString<char> m_selectedTextId;
  TTndString<char> m_undefinedTextId;
  SPartColors m_auxColors;
  SPartColors m_backgroundColors;
  std::shared_ptr<libvint::CFragmentFilter> m_normalFilter;
  std::shared_ptr<libvint::CFragmentFilter> m_selectedFilter;
};

}  // namespace tndpokerlib
