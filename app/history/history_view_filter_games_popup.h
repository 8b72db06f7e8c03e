#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

// The hand-history tab's buy-in picker: button "<name>ButtonGame0" stands
// for every buy-in, then one button per label of the day's listing in label
// order; a press posts the label's index (210208, 0 for all) and closes it.
// The tab makes it on its own layout, owns it and passes it the window's
// messages (it always answers -1, so the tab goes on with each); every call
// comes on the lobby window's message thread and takes the stage lock.
class CHistoryViewFilterGamesPopup : public tndpokerlib::ITndAppCommonUIView,
                                     public libvint::IWindowMessageCallback,
                                     public tndpokerlib::ITndOneTouchCloseLayerUIItem {
 public:
  CHistoryViewFilterGamesPopup();
  ~CHistoryViewFilterGamesPopup() override;

  // Takes the root object (its name and stage), hides it and builds the
  // stage's layout. False without a stage or a name.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Posts 210206 when shown, 210207 when hidden.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // Label text to label index.
  void SetBuyIns(const std::map<TTndString<char>, int32_t>& labels);
  int32_t GetSelectedIndex() const { return m_selectedIndex; }
  const TTndString<char>& GetSelectedLabel() const { return m_selectedLabel; }
  void ResetSelection();
  void SetParentObject(const std::shared_ptr<libvint::IDisplayObject>& parent) { m_parent = parent; }
  void BuildLayout(libvint::IStage* stage);
  void Fill();

 private:
  struct SGamesLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> buttons;
    std::vector<std::shared_ptr<libvint::CTextField>> texts;
  };

  bool BindLayout(libvint::IStage* stage, SGamesLayout& layout);
  size_t ShownButtonCount() const;
  void PostFromStage(uint32_t id, const CTndVariant& data);

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<libvint::IDisplayObject> m_parent;
  bool m_shown = false;
  tndpokerlib::TTndStageBindings<SGamesLayout> m_layouts;
  std::map<TTndString<char>, int32_t> m_labels;
  int32_t m_selectedIndex = 0;
  TTndString<char> m_selectedLabel;
  uint32_t m_normalColor = 0;
  uint32_t m_selectedColor = 0;
};
