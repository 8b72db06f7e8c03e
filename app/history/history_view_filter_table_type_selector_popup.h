#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/history/lobby_history_services.h"
#include "app/lobby/lobby_view_factories.h"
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

// The history tabs' table-type picker: one button "<name>ButtonTableType<i>"
// per entry of the list its show data carries ({"tableType", "langId" or
// "text"}), the selected one coloured; a press posts the entry's table type
// (210324; -1 for an entry without one) and closes it. The lobby makes it
// once on "historyViewFilterTableTypeSelectorPopup" and owns it; every call
// comes on the lobby window's message thread and takes the stage lock.
class CHistoryViewFilterTableTypeSelectorPopup : public tndpokerlib::ITndAppCommonUIView,
                                                 public libvint::IWindowMessageCallback,
                                                 public tndpokerlib::ITndOneTouchCloseLayerUIItem,
                                                 public ITalmirLobbyDataView {
 public:
  explicit CHistoryViewFilterTableTypeSelectorPopup(const SLobbyHistoryServices& services);
  ~CHistoryViewFilterTableTypeSelectorPopup() override;

  // Takes the root object's name and stage; the layout is built on the first
  // show. False without a stage.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Refuses an empty entry list. Posts 210322 when shown, 210323 when hidden.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // 514 from a shown button: 0; anything else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  void SetViewData(const CTndVariant& data) override { SetShowData(data); }
  // "tableTypes" (the entries) and "preselectedIndex" (a table type, not a
  // position).
  void SetShowData(const CTndVariant& data);
  int32_t GetSelectedTableType() const { return m_selectedTableType; }
  void SetSelectedTableType(int32_t tableType);
  void SetTableTypes(const std::vector<CTndVariant>& entries);
  // The object the root is looked up under; null: the whole stage.
  void SetParentObject(const std::shared_ptr<libvint::IDisplayObject>& parent) { m_parent = parent; }
  void BuildLayout(libvint::IStage* stage);
  void Fill();

 private:
  struct STableTypeLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> buttons;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> backs;
    std::vector<std::shared_ptr<libvint::CTextField>> texts;
  };

  bool BindLayout(libvint::IStage* stage, STableTypeLayout& layout);
  size_t ShownButtonCount() const;
  TTndString<char> EntryText(const CTndVariant& entry) const;
  void PostFromStage(uint32_t id, const CTndVariant& data);

  SLobbyHistoryServices m_services;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<libvint::IDisplayObject> m_parent;
  bool m_shown = false;
  tndpokerlib::TTndStageBindings<STableTypeLayout> m_layouts;
  std::vector<CTndVariant> m_entries;
  int32_t m_selectedTableType = -1;
  uint32_t m_normalColor = 0;
  uint32_t m_selectedColor = 0;
};

// The entry's "tableType", -1 when it has none.
int32_t TndHistoryEntryTableType(const CTndVariant& entry);
