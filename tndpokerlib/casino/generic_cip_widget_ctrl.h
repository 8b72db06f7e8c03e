#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerCIPService;

// The lobby's casino button: finds the button, its image and its free-spins
// indicator on the lobby's stage, colours the image by hover and selection,
// shows the indicator while the player has casino free spins, hides itself
// while there is no casino game list, and asks the lobby to open the casino
// lobby (110269) when clicked. The lobby makes one, binds it with Create to
// "lobbyOpenCasinoLobbyButton", passes it its window messages and calls its
// view operations, all on the lobby window's message thread; every change of
// display objects is made under the current stage's lock.
//   auto button = std::make_shared<CTndGenericCIPWidgetCtrl>();
//   button->Create(stage->FindObjectByNameShared("lobbyOpenCasinoLobbyButton"), CTndVariant());
//   button->Show(true);
class CTndGenericCIPWidgetCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kWhite = 0xFFFFFFFF;

  // Null: the service of the container (kCIPServiceGuid), looked up now.
  explicit CTndGenericCIPWidgetCtrl(ITndPokerCIPService* service = nullptr);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The casino lobby view is shown.
  bool IsSelected() const { return m_selected; }
  void SetSelected(bool selected, bool force);
  // Reads the parts of the stage once; later calls switch to them.
  void BindToStage(libvint::IStage* stage);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False, the button hidden, when showing without a casino game list.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  struct SParts {
    std::weak_ptr<libvint::IDisplayObject> button;
    std::weak_ptr<libvint::IDisplayObject> image;
    std::weak_ptr<libvint::IDisplayObject> indicator;
    bool read = false;
  };

  void ReadSettings(const CTndVariant& tag);
  void Paint();
  bool HasGameList() const;
  uint32_t TotalFreeSpins() const;
  void ShowButton(bool show);

  ITndPokerCIPService* m_service = nullptr;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_resetIndicatorOnClick = true;
  std::map<libvint::IStage*, SParts> m_partsByStage;
  SParts* m_parts = nullptr;
  uint32_t m_colourNormal = kWhite;
  uint32_t m_colourSelected = kWhite;
  uint32_t m_colourHoverNormal = kWhite;
  uint32_t m_colourHoverSelected = kWhite;
  bool m_hover = false;
  bool m_selected = false;
};

}  // namespace tndpokerlib
