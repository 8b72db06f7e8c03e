#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCircleProgressBar;

// The server's reality check (the "rctrigger" notify, 108702): time played,
// won, lost or wagered, and the session limits with what remains of them.
// Every table's modal stage, the lobby and the one-window container hold
// one; continue and finish close the copies of every window. Owned by its
// owner; runs on the owner's window message thread, display changes under
// the stage lock.
class CRealityCheckPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  struct SRange {
    float lower = 0.0f;
    float upper = 0.0f;
    uint32_t color = 0;
  };
  struct SPeriod {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* text = nullptr;
    CCircleProgressBar* progress = nullptr;
    TTndString<char> limitText;
    uint64_t limit = 0;
    uint64_t remaining = 0;
  };

  CRealityCheckPopup();
  ~CRealityCheckPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void FindControls(libvint::IStage* stage, libvint::IDisplayObject* root);
  virtual void UpdateTexts();
  virtual void UpdateLimits();
  virtual float GetUsedFraction(uint64_t limit, uint64_t remaining);
  virtual uint32_t GetRangeColor(uint32_t& color, uint64_t limit, uint64_t remaining);
  virtual bool ReadConfiguration(const CTndVariant& record);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root.lock(); }

  const TTndString<char>& GetTimePlayedText() const { return m_timePlayed; }
  const TTndString<char>& GetMoneyText() const { return m_money; }

 private:
  void OnTrigger(const CTndVariant& data);
  TTndString<char> AmountText(int64_t amount, int64_t euroAmount, const TTndString<char>& currency) const;

  std::weak_ptr<libvint::IDisplayObject> m_root;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  int32_t m_orientation = 2;
  libvint::CDisplayObject* m_continue = nullptr;
  libvint::CDisplayObject* m_finish = nullptr;
  libvint::CTextField* m_duration = nullptr;
  libvint::CTextField* m_winAmount = nullptr;
  libvint::CDisplayObject* m_sessionLimit = nullptr;
  libvint::CTextField* m_timeRemaining = nullptr;
  std::array<SPeriod, 3> m_periods;
  TTndString<char> m_timePlayed;
  TTndString<char> m_money;
  std::vector<SRange> m_ranges;
};

}  // namespace tndpokerlib
