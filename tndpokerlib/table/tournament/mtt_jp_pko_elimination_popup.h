#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;

// The result popup of one jackpot knockout elimination: winners, bounty and
// loser in one text; it closes on a click or when its visibility time has
// passed (the rest of that time survives a layout change). Built under the
// elimination scenario's root from the definition records prefix +
// "Landscape"/"Portrait"; owned by the scenario, which opens it on 110367.
// Runs on the table window's message thread, display changes under the
// stage's lock.
class CMttJpPkoEliminationPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr const char* kConfigurationId = "defMttJpPkoEliminationPopupConfiguration";
  static constexpr const char* kDefaultPrefix = "defMttJpPkoEliminationPopup";
  static constexpr uint64_t kDefaultVisibilitySeconds = 3;
  // A longer visibility from the definition is cut to an hour, which keeps
  // the timer's milliseconds within 32 bits.
  static constexpr uint64_t kMaxVisibilitySeconds = 3600;

  CMttJpPkoEliminationPopup();
  ~CMttJpPkoEliminationPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container);
  virtual bool Start(const CTndVariant& record);
  virtual bool BindLayout(libvint::IStage* stage, int32_t orientation);
  virtual void FillText();
  virtual void ClearText();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only closes.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  uint64_t GetVisibilitySeconds() const { return m_visibilitySeconds; }

 private:
  struct SEliminationPopupLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CTextField> text;
  };

  void Arm(uint64_t seconds);
  void Post(uint32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_record;
  uint64_t m_visibilitySeconds = kDefaultVisibilitySeconds;
  int64_t m_openedAt = 0;
  std::weak_ptr<libvint::CDisplayObject> m_container;
  CTndVariant m_definitions;
  TTndString<char> m_prefix = kDefaultPrefix;
  std::map<libvint::IStage*, std::unique_ptr<SEliminationPopupLayout>> m_layouts;
  SEliminationPopupLayout* m_layout = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
};

}  // namespace tndpokerlib
