#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

// One choice of the filter selector popup.
struct SFilterSelectorItem {
  // Reported when the item is chosen.
  int64_t id = 0;
  // Language id of the label; used when not empty, else `text`.
  TTndString<char> langId;
  TTndString<char> text;
  // Appended as " (%lld)" while counts are shown.
  int64_t count = 0;
};

// The display objects the popup found on one stage: its root, the buttons
// "<name>Button0", "<name>Button1", ... up to the first missing name, and per
// button its colour child and its label (each may be null).
struct SFilterSelectorButtons {
  std::shared_ptr<libvint::CDisplayObject> root;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> buttons;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> backs;
  std::vector<std::shared_ptr<libvint::CTextField>> texts;
};

// A small popup of choices, one per button of its owner's layout, that marks
// the selected one and reports a tap by a numbered message posted through
// the stage: the chosen id as int64 (-1 when a tap takes the selection back).
// It builds no display objects: the owner's layout holds the root and the
// buttons, and the root's tag carries "buttonBackChildPattern",
// "buttonTextChildPattern", "normalButtonColor" and "selectedButtonColor".
// Owned by its view (the bonus shop's "bonusShopFilterSelectorPopup", the
// my-tickets view's "ticketsViewFilterSelectorPopup"), which hands it the
// window's messages; every call comes on the window's message thread and
// takes the stage lock (recursive), so the owner may already hold it.
//   popup->SetParentObject(layoutRoot);
//   if (!popup->Create(stage->FindObjectByNameUnderShared("bonusShopFilterSelectorPopup", layoutRoot.get()), {}))
//     popup.reset();
//   popup->SetSelectedId(current); popup->TakeItems(std::move(items)); popup->Show(true);
class CBonusShopViewFilterSelectorPopup : public tndpokerlib::ITndAppCommonUIView,
                                          public libvint::IWindowMessageCallback,
                                          public tndpokerlib::ITndOneTouchCloseLayerUIItem {
 public:
  CBonusShopViewFilterSelectorPopup();
  ~CBonusShopViewFilterSelectorPopup() override;

  // Takes the popup's object (its name and stage); the definitions are not
  // read. Hides it. False without an object, a stage or a name.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Showing forgets the previous id, finds the buttons and labels them.
  // Posts 210325 when shown, 210326 when hidden. False without a stage or
  // when already in that state.
  bool Show(bool show) override;
  // While shown, hides the root until Resize brings it back.
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Moves to the stage; while shown, shows there, or hides itself when the
  // stage has no root under the parent object.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The object the root is looked up under on every stage.
  void SetParentObject(const std::shared_ptr<libvint::IDisplayObject>& parent);
  int64_t GetSelectedId();
  // The selection before the last tap; -1 after Show(true).
  int64_t GetPreviousSelectedId();
  void SetSelectedId(int64_t id);
  void TakeItems(std::vector<SFilterSelectorItem>&& items);
  void SetItems(const std::vector<SFilterSelectorItem>& items);
  // The my-tickets view's spelling of TakeItems.
  void SetItems(std::vector<SFilterSelectorItem>&& items) { TakeItems(std::move(items)); }
  void SetShowCounts(bool show);
  // Whether tapping the selected item reports it again instead of -1.
  void SetKeepSelectionOnRetap(bool keep);
  // The my-tickets view's spelling of SetKeepSelectionOnRetap.
  void SetKeepSelectionOnRepeat(bool keep) { SetKeepSelectionOnRetap(keep); }
  // The id of the result message; 0 or below means 210327.
  void SetResultMessageId(int32_t id);
  // Makes the stage's button set current, finding the root and buttons when
  // the set has none yet.
  void BuildButtons(libvint::IStage* stage);
  // Labels, colours and shows the buttons that have an item; hides the rest.
  void Refresh();

  // 514 from a shown button chooses its item (consumed, 0); 4108 relabels;
  // anything else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override;
  // The root or one of the shown buttons.
  bool ContainsObject(libvint::IDisplayObject* object) override;

 private:
  bool BindButtons(libvint::IStage* stage, SFilterSelectorButtons& set);
  TTndString<char> LabelOf(const SFilterSelectorItem& item);
  // The number of buttons before the first hidden one.
  size_t ShownButtonCount() const;
  void Choose(size_t index);
  void PostFromStage(uint32_t id, const CTndVariant& data);
  void RefreshIfShown();

  TTndString<char> m_name;
  std::shared_ptr<libvint::IDisplayObject> m_parentObject;
  std::shared_ptr<libvint::IDisplayObject> m_object;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  std::vector<SFilterSelectorItem> m_items;
  int64_t m_selectedId = -1;
  int64_t m_previousSelectedId = -1;
  bool m_showCounts = true;
  bool m_keepSelectionOnRetap = false;
  int32_t m_resultMessageId = 0;
  tndpokerlib::TTndStageBindings<SFilterSelectorButtons> m_buttonSets;
  uint32_t m_normalButtonColor = 0;
  uint32_t m_selectedButtonColor = 0;
};
