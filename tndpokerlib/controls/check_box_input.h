#pragma once

#include "foundation/variant.h"

namespace tndpokerlib {

// The pointer and enable handling that the check boxes share over the layout
// they are made of: hovering, pressing and enabling recolour through
// UpdateStateColors, and disabling also drops the hover, the press and the
// selection. The derived box decides what a click and the selection do.
// Lives on its stage's render thread, changed with the stage locked.
template <typename TLayout>
class TCheckBoxInput : public TLayout {
 public:
  // Gives the parts their colour for the selection and the interaction state.
  virtual void UpdateStateColors() = 0;

  void SetEnabled(bool enabled) override {
    if (enabled != this->IsEnabled()) {
      TLayout::SetEnabled(enabled);
      this->HideTooltip();
      this->Invalidate(true);
      if (!enabled) {
        m_hovered = false;
        SetActivated(false);
        this->SetSelected(false);
      }
    }
    UpdateStateColors();
  }

  // The pressed look; hides the display object's own, which recolours nothing.
  void SetActivated(bool activated) {
    TLayout::SetActivated(activated);
    UpdateStateColors();
  }

  bool OnTouchBegin(const CTndVariant& record) override {
    if (!this->IsEnabled()) return false;
    SetActivated(true);
    return TLayout::OnTouchBegin(record);
  }

  bool OnMouseEnter(const CTndVariant& record) override {
    if (!this->IsEnabled()) return false;
    if (!m_hovered) {
      m_hovered = true;
      UpdateStateColors();
    }
    return TLayout::OnMouseEnter(record);
  }

  bool OnMouseLeave(const CTndVariant& record) override {
    if (!this->IsEnabled()) return false;
    m_hovered = false;
    SetActivated(false);
    return TLayout::OnMouseLeave(record);
  }

 protected:
  bool IsHovered() const { return m_hovered; }

 private:
  bool m_hovered = false;
};

}  // namespace tndpokerlib
