#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;
class ITndAppCommonUIView;

// The table's loading: reads its preloader and table definitions, lists the
// assets the table needs, adds its stages to the window and builds their
// controls, and releases them again. Owned by its table; runs on the table's
// window message thread under the module mutex, each stage built under its
// lock.
class CTndTableLoader {
 public:
  explicit CTndTableLoader(CTndPokerTableBase& table);
  CTndTableLoader(const CTndTableLoader&) = delete;
  CTndTableLoader& operator=(const CTndTableLoader&) = delete;

  bool LoadPreloaderDefinition();
  bool LoadTableDefinition();
  void LoadTableAssets();
  void AppendAssetGroup(CTndVariant& group, const char* key) const;
  void CreateStages();
  void CreateModalStages();
  void BuildAdditionalStages();
  void BuildModalStage(libvint::IStage* stage);
  void CreateFullScreenMsgBox(libvint::IStage* stage);
  std::shared_ptr<ITndAppCommonUIView> CreateSlideMenu(libvint::IStage* stage);
  void CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind);
  void CreateServerNotificationsPopup();
  void UpdateComplianceBar();
  void OnTableLoaded();
  void ReleaseTableControls();

 private:
  libvint::IStage* PrepareStage(const CTndVariant& record, bool portrait, int32_t order, const bool* locked);

  CTndPokerTableBase& m_table;
  bool m_stagesCreated = false;
};

}  // namespace tndpokerlib
