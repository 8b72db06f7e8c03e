#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// A promotion game's information popup: shows and hides it, hides it on its
// close button, and offers a check box whose visibility the game sets and
// whose state the game reads. Every showing and hiding is announced to the
// window with the ids given at construction (the games' own popups pass
// theirs). Owned by its game, which registers it with its window; runs on
// that window's message thread.
//   auto popup = std::make_shared<CTndPromoGameInfoPopup>();
//   popup->Create(stage->FindObjectByNameShared("promogameInfoPopup"), CTndVariant());
//   popup->SetCheckBoxVisible(true);
//   popup->Show(true);
class CTndPromoGameInfoPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  explicit CTndPromoGameInfoPopup(uint32_t shownMessage = VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN,
                                  uint32_t hiddenMessage = VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN);
  ~CTndPromoGameInfoPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // The record is not used; a second Create fails.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // A showing starts with the check box deselected.
  bool Show(bool show) override;
  // Keeps the check box's state for the next Resize.
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsCheckBoxVisible() const { return m_checkBoxVisible; }
  void SetCheckBoxVisible(bool visible);
  // False without a check box.
  bool IsCheckBoxSelected() const;
  void BindStage(libvint::IStage* stage);

  // The names the games use; each forwards to the operation named.
  // SetCheckBoxVisible.
  void SetCheckBoxOffered(bool offered) { SetCheckBoxVisible(offered); }
  // IsCheckBoxVisible.
  bool IsCheckBoxOffered() const { return IsCheckBoxVisible(); }
  // IsCheckBoxSelected.
  bool IsCheckBoxChecked() const { return IsCheckBoxSelected(); }

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* checkBox = nullptr;
    // "CheckBoxLabel": shown and hidden with the box, which it names.
    libvint::CDisplayObject* checkBoxLabel = nullptr;
  };

  void PostThroughStage(uint32_t id);
  static void ShowCheckBox(SParts& parts, bool visible);

  uint32_t m_shownMessage;
  uint32_t m_hiddenMessage;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_checkBoxVisible = false;
  // One set per stage bound; a set whose root was not found is tried again.
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_sets;
  SParts* m_current = nullptr;
  bool m_checkBoxState = false;
};

}  // namespace tndpokerlib
