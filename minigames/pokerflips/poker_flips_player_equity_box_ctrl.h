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
class ITextField;
}  // namespace libvint

namespace tandu_pokerflips {

// A seat's all-in equity for the street shown: a percentage (">99%", "<1%"
// or the rounded value) on a label coloured by whether the seat leads or is
// level. Its configuration is the game definition's record its object's tag
// names ("configurationId"): "childrenPatterns" (its "landscape" entry, else
// the record itself: "imageLabel", "textValue"), "colorWinMode",
// "colorLooseMode". Owned by its seat; the game's window thread, changes
// under the stage lock. Shown only by a non-negative SetEquity.
class CTndPokerFlipsPlayerEquityBoxCtrl : public libvint::IWindowMessageCallback,
                                          public tndpokerlib::ITndAppCommonUIView {
 public:
  ~CTndPokerFlipsPlayerEquityBoxCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Showing is refused: the control shows with its first value.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // A negative value hides the control. False only without a stage.
  virtual bool SetEquity(float percent, bool winning);
  float GetLastEquity() const { return m_lastEquity; }
  bool IsLastWinning() const { return m_lastWinning; }
  uint32_t GetWinColor() const { return m_winColor; }
  uint32_t GetLoseColor() const { return m_loseColor; }

 protected:
  struct SSet {
    virtual ~SSet() = default;
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> label;
    std::shared_ptr<libvint::CDisplayObject> value;
  };

  virtual std::unique_ptr<SSet> CreateDisplayObjectsSet() { return std::make_unique<SSet>(); }
  virtual void BindExtraChildren(SSet&, const CTndVariant&) {}
  virtual bool LoadConfiguration(const CTndVariant& configuration);
  // Shows the control on its stage when hidden; the caller holds the lock.
  void ShowRoot();
  virtual void OnHidden() {}
  void BuildForStage(libvint::IStage* stage);
  libvint::IStage* GetStage() const { return m_stage; }
  SSet* GetCurrentSet() const { return m_current; }
  void Remember(float percent, bool winning);

 private:
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  CTndVariant m_patterns;
  uint32_t m_winColor = 0xFF7E9F10u;
  uint32_t m_loseColor = 0xFFF14B2Fu;
  std::map<libvint::IStage*, std::unique_ptr<SSet>> m_sets;
  SSet* m_current = nullptr;
  float m_lastEquity = -1.0f;
  bool m_lastWinning = false;
};

}  // namespace tandu_pokerflips
