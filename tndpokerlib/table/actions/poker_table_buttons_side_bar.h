#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class IBingoPromotionProviderItem;
class ITndPokerTable;
class ITndPokerTableHUDService;

// One placed button of the side bar: its kind (1 the configurable extra
// button, 2 tournament information, 3 the bingo board, 4 the HUD switch;
// 0 an empty place) and the messages a click posts in each state.
struct SSideBarButton {
  int32_t kind = 0;
  bool highlighted = false;
  int32_t message = 0;
  CTndVariant messageData;
  bool broadcast = false;
  bool mainWindow = false;
  int32_t selectedMessage = 0;
  CTndVariant selectedData;
  bool selectedBroadcast = false;
  bool selectedMainWindow = false;
  // The button's definition inside the side bar's configuration.
  const CTndVariant* definition = nullptr;
};

// The short column of buttons at the edge of a table window
// ("tableButtonsSideBarContainer"): every place shows the first button of its
// priority list that is available at this table and not placed before.
// Owned by its table (shared); runs on the table window's message thread
// under the stage lock.
class CTndPokerTableButtonsSideBar : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  explicit CTndPokerTableButtonsSideBar(ITndPokerTable* table);
  ~CTndPokerTableButtonsSideBar() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void BindDisplayObjects(libvint::IStage* stage, int32_t orientation);
  virtual void ApplySeatsConfiguration(int32_t orientation);
  virtual void AssignButtons();
  virtual bool IsButtonAvailable(int32_t kind, const CTndVariant& filter);
  virtual bool GetInitialHighlight(int32_t kind);
  virtual void ApplyButtonState(libvint::CDisplayObject* image, int32_t kind, bool highlighted,
                                const CTndVariant* definition);
  virtual const CTndVariant* GetButtonConfig(int32_t kind);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const std::vector<SSideBarButton>& GetAssignedButtons() const { return m_assigned; }
  int32_t GetSeatCount() const { return m_seatCount; }

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* buttonContainer = nullptr;
    std::vector<libvint::CDisplayObject*> placeholders;
    std::vector<libvint::CDisplayObject*> images;
  };

  void OnClick(size_t index);
  void SwitchState(int32_t id);
  libvint::CDisplayObject* ImageAt(size_t index) const;

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_configuration;
  int32_t m_extraButtonIndex = 0;
  std::vector<std::vector<int32_t>> m_priorities;
  std::map<libvint::IStage*, SParts> m_partsByStage;
  SParts* m_parts = nullptr;
  std::vector<SSideBarButton> m_assigned;
  std::set<int32_t> m_stateMessages;
  int32_t m_tableType = -1;
  int32_t m_seatCount = 0;
  bool m_leaderboards = false;
  IBingoPromotionProviderItem* m_bingo = nullptr;
  ITndPokerTableHUDService* m_hud = nullptr;
};

}  // namespace tndpokerlib
