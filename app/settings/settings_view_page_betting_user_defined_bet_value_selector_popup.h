#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CTextField;
class IStage;
}  // namespace libvint

// The small panel above a quick-bet button of the betting settings page:
// presets (tag "betValue" -1 minimum, -2 pot, -3 all-in) and one custom
// entry (0) whose label is an edit box for a big-blind multiple (pre-flop)
// or a percentage of the pot (post-flop). It drives objects of the page's
// definition found by name ("%sBetButton%d", "%sBetText%d" after the root's
// name) and reports the chosen value with 210336, then 210335 as it hides.
// Owned by the betting page, which hands it the messages it does not take
// itself; runs on the page's window message thread, display changes under
// the stage lock.
class CSettingsViewPageBettingUserDefinedBetValueSelectorPopup : public libvint::IWindowMessageCallback,
                                                                 public tndpokerlib::ITndAppCommonUIView,
                                                                 public tndpokerlib::ITndOneTouchCloseLayerUIItem {
 public:
  static constexpr size_t kButtons = 4;

  struct SDisplayObjectsSet {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::array<std::shared_ptr<libvint::CDisplayObject>, kButtons> buttons;
    std::array<std::shared_ptr<libvint::CTextField>, kButtons> texts;
    std::shared_ptr<libvint::CEditBox> editBox;
  };

  CSettingsViewPageBettingUserDefinedBetValueSelectorPopup();
  ~CSettingsViewPageBettingUserDefinedBetValueSelectorPopup() override;

  // False when consumed; nothing is unless shown with a stage.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<libvint::CDisplayObject> GetPopupRoot() const;
  const CTndVariant& GetValue() const { return m_result; }
  // The button's value in the current and the default setup, the street
  // (0 pre-flop) and whether the all-in preset shows.
  void SetValues(const CTndVariant& current, const CTndVariant& fallback, int32_t street, bool allInVisible);
  void BindToStage(libvint::IStage* stage);
  void RefreshButtons();

  // The root must have a stage and a name; it is hidden.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False without a stage or when already in that state. Hiding commits
  // what was typed. Posts 210334 or 210335 through the stage once unlocked.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override { Show(false); }
  // The root and the four buttons.
  bool ContainsObject(libvint::IDisplayObject* object) override;

  const SDisplayObjectsSet* GetCurrentSet() const { return m_current; }

 private:
  bool IsPostFlop() const { return m_street != 0; }
  int32_t ButtonIndex(const libvint::IDisplayObject* sender) const;
  void OnButtonClicked(size_t index);
  void OnEditFocusGained();
  void RefreshButton(size_t index);
  void ShowCustomAmount(size_t index);
  void CommitTyped();
  void Post(uint32_t id, const CTndVariant& data) const;

  bool m_shown = false;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_rootName;
  CTndVariant m_currentValue;
  CTndVariant m_defaultValue;
  int32_t m_street = 0;
  bool m_allInVisible = true;
  CTndVariant m_result;
  std::map<libvint::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_sets;
  SDisplayObjectsSet* m_current = nullptr;
  bool m_typed = false;
  std::shared_ptr<libvint::CDisplayObject> m_selectedFrame;
};

std::shared_ptr<CSettingsViewPageBettingUserDefinedBetValueSelectorPopup> TndMakeBetValueSelectorPopup();
