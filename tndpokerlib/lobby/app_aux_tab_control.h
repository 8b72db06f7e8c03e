#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IImage;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerAppOneWindowModeManager;
class ITndPokerTable;
class ITndPokerTablesManager;

// The small strip of items beside the lobby's or a table's content: item 0
// goes home, item 1 shows a waiting animation while tables open or offers
// another table of the same game, and a table's item 2 shows while a table
// loads. The lobby owns one in lobby mode, every table one in table mode,
// both fixed before Create. Runs on the owner's window message thread;
// display changes under the stage lock.
class CAppAuxTabControl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr int32_t kTableMode = 0;
  static constexpr int32_t kLobbyMode = 1;

  // One item's parts by child index; child 1 is the waiting animation.
  struct SItem {
    libvint::CDisplayObject* item = nullptr;
    libvint::CDisplayObject* child0 = nullptr;
    libvint::CDisplayObject* child1 = nullptr;
    libvint::IImage* image = nullptr;
    libvint::IAnimation* animation = nullptr;
    libvint::CDisplayObject* child2 = nullptr;
  };
  struct SObjects {
    libvint::CDisplayObject* root = nullptr;
    std::vector<SItem> items;
  };

  CAppAuxTabControl();
  ~CAppAuxTabControl() override;
  // The lobby's strip, and a table's with the table as its owner.
  static std::shared_ptr<CAppAuxTabControl> MakeForLobby();
  static std::shared_ptr<CAppAuxTabControl> MakeForTable(ITndPokerTable& table);

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Both only before Create; the table only in table mode and once.
  virtual bool SetMode(int32_t mode);
  virtual bool SetTable(ITndPokerTable* table);
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void UpdateItems();
  virtual void SetHomeItemActive(bool active);
  virtual void OpenSameGameTable();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const SObjects* GetObjects() const { return m_objects.Current(); }

 private:
  void ReadSetup(const CTndVariant& definitions);
  bool IsTournamentTable() const;
  void OnItemPressed(size_t index);
  void Broadcast(uint32_t id, const CTndVariant& data);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_created = false;
  TTndString<char> m_name;
  int32_t m_mode = kTableMode;
  ITndPokerTable* m_table = nullptr;
  TTndStageBindings<SObjects> m_objects;
  std::vector<int32_t> m_homeVisibleMessages;
  std::vector<int32_t> m_homeHideMessages;
  std::vector<int32_t> m_setupMessages;
  int32_t m_homeBroadcastId = 0;
  int32_t m_homePostId = 0;
  int32_t m_tournamentHomeBroadcastId = 0;
  TTndString<char> m_tournamentHomeTexture;
  ITndPokerTablesManager* m_tablesManager = nullptr;
  ITndPokerAppOneWindowModeManager* m_oneWindow = nullptr;
  bool m_tableAssigned = false;
  bool m_savedHomeTouchable = false;
};

}  // namespace tndpokerlib
