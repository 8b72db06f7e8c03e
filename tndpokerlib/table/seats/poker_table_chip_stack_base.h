#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class CTween;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableChipStackRenderer;
class ITndPokerTable;

// An amount of chips on the table: the chip tower renderer (child 1 of the
// root) with a label on a plate (child 0, its child 0 holding the text)
// beside it, one display set and one configuration per orientation. Pots
// and a seat's bet derive from it. Owned by the table or the seat view
// (shared); runs on the table window's message thread, display changes under
// the stage lock, the amount also under the stack's own recursive mutex.
// Label holder tag: "resizeFactor" (how much the font grows when the table
// is drawn smaller).
class CTndPokerTableChipStackBase : public libvint::IWindowMessageCallback {
 public:
  static constexpr uint32_t kDefaultPlateColor = 0x333333;

  explicit CTndPokerTableChipStackBase(ITndPokerTable* table);
  ~CTndPokerTableChipStackBase() override;

  // 109206 from a sender refreshes the label; never consumes.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual int64_t GetAmount() const;
  virtual void SetAmount(int64_t amount);
  virtual libvint::SPoint GetPosition() const;
  virtual void UpdateLabel();
  virtual void SetScaleFactor(float scale);
  virtual uint32_t GetTowerHeightLimit() const;
  virtual void SetTowerHeightLimit(uint32_t limit);
  virtual bool IsNoAnimation() const { return m_noAnimation; }
  // Every change of this stack then shows at once.
  virtual void SetNoAnimation(bool noAnimation) { m_noAnimation = noAnimation; }
  virtual void Refresh();
  virtual void SetLabel(const TTndString<char>& text);
  virtual void SetLabelSide(bool left);
  virtual void FitPlate();

  // The common view's operations; the pot and the seat's bet offer them as
  // their view interfaces.
  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions);
  virtual bool IsShown() { return m_shown; }
  virtual bool Show(bool show);
  virtual void SetOrientation(int32_t orientation, int32_t extra = 0);
  virtual void Resize(int32_t orientation, libvint::IStage* stage);
  virtual std::shared_ptr<libvint::IDisplayObject> GetRootObject();

  // The per-frame step of other pieces: the stack animates on the juggler.
  void Step() {}
  void SetImmediate(bool immediate) { SetNoAnimation(immediate); }
  CTndPokerTableChipStackRenderer* GetRenderer() const;
  libvint::CDisplayObject* GetPlate() const;
  libvint::CTextField* GetLabel() const;
  // The juggler the plate's pop runs on in place of the window's; not owned.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 protected:
  struct SDisplaySet {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<CTndPokerTableChipStackRenderer> renderer;
    std::shared_ptr<libvint::CDisplayObject> plate;
    bool plateIsLayout = false;
    std::shared_ptr<libvint::CDisplayObject> labelHolder;
    std::shared_ptr<libvint::CTextField> label;
    std::shared_ptr<libvint::CTween> plateTween;
    std::vector<std::shared_ptr<CTndPokerTableChipStackRenderer>> movers;
  };
  struct SConfig {
    int32_t labelX = 32;
    int32_t labelDistance = 32;
    bool labelOnLeft = false;
    uint16_t fontSize = 0;
    // The plate's designed height, which grows with the font, and its
    // designed width, which a longer label widens.
    int32_t plateHeight = 0;
    int32_t plateWidth = 0;
    float resizeFactor = 0.0f;
    // The seat's bet only.
    libvint::SPoint chipsPosition;
    libvint::SPoint collectOffset;
    std::shared_ptr<const std::vector<libvint::SPoint>> potPositions;
  };

  virtual void LoadDisplaySet(const std::shared_ptr<libvint::CDisplayObject>& root, int32_t orientation);
  virtual std::unique_ptr<SConfig> NewConfig() { return std::make_unique<SConfig>(); }
  virtual std::unique_ptr<SDisplaySet> NewDisplaySet() { return std::make_unique<SDisplaySet>(); }
  // Whether a change animates: the stack's flag, the table's setting.
  bool ChipAnimations() const;
  libvint::IJuggler* Juggler() const;
  SConfig* Config(int32_t orientation);
  SDisplaySet* Set(int32_t orientation);

  ITndPokerTable* m_table;
  bool m_shown = false;
  // Held weakly: the table may outlive its window, which destroys the stage.
  CTndStageReference m_stage;
  TTndString<char> m_rootName;
  int32_t m_orientation = 2;
  std::array<std::unique_ptr<SDisplaySet>, 2> m_sets;
  SDisplaySet* m_set = nullptr;
  std::array<std::unique_ptr<SConfig>, 2> m_configs;
  SConfig* m_config = nullptr;
  mutable std::recursive_mutex m_mutex;
  int64_t m_amount = 0;
  int64_t m_displayedAmount = 0;
  bool m_noAnimation = false;
  // The test's juggler; otherwise the window's, reached only through the
  // living stage: the view may outlive its window.
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
