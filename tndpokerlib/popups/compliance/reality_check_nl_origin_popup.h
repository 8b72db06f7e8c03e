#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/popups/compliance/ireality_check_nl_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IAnimateable;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

class CCircleProgressBar;
class ITndPokerJurisdictionService;

// The Dutch reality check: one record of the jurisdiction service (session,
// deposit and balance limits, time played), shown before a buy-in or
// periodically, closed by its button or by itself after the configured
// seconds, and reported to the service as seen. The lobby, each table and
// the one-window container hold one on "realityCheckNlOriginPopup". Owned
// by its owner; runs on the owner's window message thread (the auto-close on
// the juggler's render thread), display changes under the stage lock.
class CRealityCheckNlOriginPopup : public libvint::IWindowMessageCallback, public ITndRealityCheckNlView {
 public:
  struct SRange {
    float lower = 0.0f;
    float upper = 0.0f;
    uint32_t color = 0;
  };
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* close = nullptr;
    std::array<libvint::CDisplayObject*, 3> sessionContainers{};
    std::array<libvint::CDisplayObject*, 3> depositContainers{};
    std::array<libvint::CTextField*, 3> sessionTexts{};
    std::array<libvint::CTextField*, 3> depositTexts{};
    libvint::CTextField* balanceText = nullptr;
    libvint::CTextField* currentSession = nullptr;
    std::array<CCircleProgressBar*, 3> progress{};
  };

  CRealityCheckNlOriginPopup();
  ~CRealityCheckNlOriginPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Shows the service's record `id` (before a buy-in, or periodic). False for
  // an id the service does not know.
  bool Open(int64_t id, bool periodic) override;
  virtual void SetRecordId(int64_t id);
  virtual void FindControls(libvint::IStage* stage);
  virtual void UpdateFromRecord();
  virtual bool ReadConfiguration(const CTndVariant& record);
  virtual void UpdateHoursUnit();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int64_t GetRecordId() const { return m_recordId; }
  bool IsPeriodic() const { return m_periodic; }
  // The auto-close runs on this juggler instead of the window's (tests).
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

 private:
  SControls* Current() const { return m_controls.Current(); }
  libvint::IJuggler* Juggler() const;
  void CancelAutoClose();
  void ArmAutoClose();
  void OnAutoClose();

  // The window owns the stage; the auto-close or a broadcast can come after
  // it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_name;
  bool m_shown = false;
  int64_t m_recordId = 0;
  ITndPokerJurisdictionService* m_service = nullptr;
  TTndStageBindings<SControls> m_controls;
  std::vector<SRange> m_ranges;
  std::shared_ptr<CTndVariant> m_record;
  std::shared_ptr<libvint::IAnimateable> m_autoClose;
  bool m_periodic = false;
  int64_t m_autoCloseBuyIn = 3;
  int64_t m_autoClosePeriodic = 5;
  TTndString<char> m_hoursUnit;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
