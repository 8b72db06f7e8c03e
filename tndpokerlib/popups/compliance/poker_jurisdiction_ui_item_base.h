#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/popups/compliance/ipoker_jurisdiction_ui_item.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// What the six jurisdiction items share: the stage, the shown flag, one
// record of controls per stage (filled by each item's FillRecord, searched
// again while its first control is missing) and the login clock of the
// items that show one. Owned by CTndPokerJurisdictionUIContainer; runs on
// the owner's window message thread, display changes under the stage lock.
class CTndPokerJurisdictionUIItemBase : public ITndPokerJurisdictionUIItem, public ITndAppCommonUIView {
 public:
  // Every control an item may use; null when the layout has none of that name.
  struct SControls {
    libvint::CDisplayObject* buttonsContainer = nullptr;
    std::vector<libvint::CDisplayObject*> buttons;
    libvint::CDisplayObject* loginContainer = nullptr;
    libvint::CTextField* loginText = nullptr;
    libvint::CDisplayObject* extendedTopBar = nullptr;
    libvint::CDisplayObject* timeContainer = nullptr;
    libvint::CDisplayObject* timeWidget = nullptr;
    libvint::CTextField* timeText = nullptr;
    libvint::CDisplayObject* interdiction = nullptr;
    libvint::CDisplayObject* balanceContainer = nullptr;
    libvint::CTextField* balanceText = nullptr;
  };

  ~CTndPokerJurisdictionUIItemBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void AttachToStage(libvint::IStage* stage) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

  SControls* Current() const { return m_records.Current(); }
  int64_t GetLoginTime() const { return m_loginTime; }

 protected:
  // Fills a record of `stage`; true when its first control was found.
  virtual bool FillRecord(libvint::IStage* stage, SControls& controls) = 0;
  // Whether the item shows the login clock (reads the login time on Show).
  virtual bool HasLoginClock() const { return false; }
  virtual void UpdateLoginDuration();
  // The login clock's text, refreshed, and its timer (`intervalMs` while
  // visible, stopped while hidden).
  void ShowLoginClock(bool visible, int32_t intervalMs);
  // A tick of the login text's timer; true when it came from it.
  bool OnLoginTick(libvint::IDisplayObject* sender, uint32_t id);
  bool IsActive() const { return m_stage != nullptr && Current() != nullptr && m_shown; }
  libvint::IStage* Stage() const { return m_stage; }

  // The special action buttons `prefix`0, 1, ... until the first missing,
  // each given the container's link listener; under `root` when given.
  static std::vector<libvint::CDisplayObject*> FindActionButtons(libvint::IStage* stage, const char* prefix,
                                                                 const libvint::CDisplayObject* root);
  static libvint::CDisplayObject* Find(libvint::IStage* stage, const char* name);
  static libvint::CTextField* FindText(libvint::IStage* stage, const char* name);

 private:
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  int64_t m_loginTime = 0;
  TTndStageBindings<SControls> m_records;
};

}  // namespace tndpokerlib
