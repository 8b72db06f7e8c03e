#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CListView;
class IListDataProvider;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

// A drop-down selector made of a definition's objects: a root showing the
// current choice, a drop-down container with a list view, an optional close
// button and an optional external open button. It holds no data: the owner
// gives it a list provider and the text to show, and sees the user's choice
// as the list's 4098 re-posted from the root. Owned by a popup (which
// forwards its messages, orientation and resizes); runs on the popup's
// window message thread, display changes under the stage lock.
class CTndComboBoxHelper : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndComboBoxHelper() = default;
  ~CTndComboBoxHelper() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetEnabled(bool enabled);
  virtual void SetText(const TTndString<char>& text);
  virtual void CloseList();
  virtual void SetDataProvider(const std::shared_ptr<libvint::IListDataProvider>& provider);
  virtual void BindLayout(libvint::IStage* stage);
  virtual void OpenList();
  virtual void OnStageLayoutRecalculated();
  virtual void PositionDropDown();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsEnabled() const { return m_enabled; }
  bool IsListOpen() const { return m_listOpen; }
  const TTndString<char>& GetText() const { return m_label; }

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::ITextField* text = nullptr;
    libvint::CDisplayObject* textObject = nullptr;
    libvint::CDisplayObject* openImage = nullptr;
    libvint::CDisplayObject* container = nullptr;
    libvint::CListView* list = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* externalOpenButton = nullptr;
  };

  bool Bind(libvint::IStage* stage, SParts& parts);
  SParts* Parts() const { return m_layouts.Current(); }
  void AddLayoutListener(const SParts& parts);

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_enabled = true;
  bool m_listOpen = false;
  TTndString<char> m_label;
  TTndStageBindings<SParts> m_layouts;
  // Held while shown, one per stage shown on; the stage holds them weakly.
  std::map<libvint::IStage*, std::shared_ptr<libvint::CEventListener>> m_layoutListeners;
  bool m_savedContainerVisible = false;
  int32_t m_savedListPosition = -1;
  std::shared_ptr<libvint::IListDataProvider> m_savedListProvider;
};

}  // namespace tndpokerlib
