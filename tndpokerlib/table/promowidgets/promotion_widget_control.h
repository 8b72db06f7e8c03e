#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionsHelperService;

// The promotions button of a table: a click asks the table to open or close
// its promotions view, the button shows itself selected while the view is
// open and an indicator tells that a promotion was switched on since. Owns
// no display objects: it finds the button (the container's name), its image
// (name + "Image") and indicator (name + "HighlightIndicator") on whichever
// stage the table is laid out on. Owned (shared) by its table; every call
// comes on the table window's message thread.
class CTndPromotionWidgetControl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndPromotionWidgetControl();
  ~CTndPromotionWidgetControl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Makes the stage's record current, finding its objects the first time.
  virtual void Bind(libvint::IStage* stage);
  // Tints the image (or, without one, selects the button); `force` applies
  // an unchanged value again.
  virtual void SetSelected(bool selected, bool force);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsSelected() const { return m_selected; }

 private:
  struct SRecord {
    std::shared_ptr<libvint::CDisplayObject> button;
    std::shared_ptr<libvint::CDisplayObject> image;
    std::shared_ptr<libvint::CDisplayObject> indicator;
  };

  // The hub found at construction, while the container it came from lives.
  IPromotionsHelperService* Hub() const;
  void SetIndicatorVisible(bool visible);
  void ShowIndicatorForActivatedItems();

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndStageBindings<SRecord> m_records;
  uint32_t m_normalColor = 0xFFFFFFFF;
  uint32_t m_selectedColor = 0xFFFFFFFF;
  bool m_selected = false;
  IPromotionsHelperService* m_hub = nullptr;
  uint64_t m_hubGeneration = 0;
};

}  // namespace tndpokerlib
