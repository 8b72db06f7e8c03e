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
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableDataPlayerState;
class ITndPokerTable;

// A seat's all-in equity: a coloured image with a percentage ("43%", ">99%",
// "<1%") beside the seat, the leader's colour apart from the others'. It
// follows the board forward only (109224-109226). Owned by its seat view,
// which places it, hands it the seat's state and decides when it shows; runs
// on the table window's message thread, display changes under the stage lock.
// Configuration "defEquityBoxConfig": "childrenPatterns" ("portrait",
// "landscape": "equityImage", "equityText") and "colors" (colour key → colour,
// read once per process).
class CTndPokerTablePlayerEquityBox : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  explicit CTndPokerTablePlayerEquityBox(ITndPokerTable* table);
  ~CTndPokerTablePlayerEquityBox() override;

  // Never consumes: the board's deal messages move the step forward.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetScale(float scale);
  // Kept as a pointer into the table's model until the box hides.
  virtual void SetPlayerState(const CTndPokerTableDataPlayerState* state);
  // `orientationIndex` 0 portrait, 1 landscape; `handRecord` may be null.
  virtual void SetPositionFromConfig(int32_t orientationIndex, const CTndVariant& seatRecord,
                                     const CTndVariant* handRecord);
  virtual bool ShouldShow();
  virtual void Refresh();
  // The next refresh takes its step from the table's street.
  virtual void RequestStreetRefresh() { m_streetRefresh = true; }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetBoardStep() const { return m_boardStep; }
  // The text and colour a value shows with: ">99%", "<1%" or the rounded
  // percentage (halves away from zero).
  static TTndString<char> FormatEquity(float equity);
  // Forgets the process-wide colours (tests only).
  static void ResetColorsForTests();

  // The names the fast-format box's piece knows.
  void UpdateEquity() { Refresh(); }

 protected:
  struct SPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool labelOnLeft = false;
    int32_t designFontSize = 0;
    float resizeFactor = 0.0f;
  };
  struct SParts {
    virtual ~SParts() = default;

    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CImage> image;
    std::shared_ptr<libvint::CTextField> text;
  };

  // True when the orientation's parts existed already.
  virtual bool SelectLayout(int32_t orientation);
  virtual void OnLayoutBuilt(SParts&, const CTndVariant*) {}
  virtual std::unique_ptr<SParts> CreatePartsRecord() { return std::make_unique<SParts>(); }
  virtual void PlaceAt(int32_t orientation);
  virtual void ApplyConfig(const CTndVariant& config);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_rootName;
  const CTndVariant* m_patterns = nullptr;
  int32_t m_boardStep = 0;
  const CTndPokerTableDataPlayerState* m_state = nullptr;
  bool m_streetRefresh = false;
  std::map<int32_t, std::unique_ptr<SPosition>> m_positions;
  SPosition* m_position = nullptr;
  std::map<int32_t, std::unique_ptr<SParts>> m_parts;
  SParts* m_current = nullptr;
  // The definition the patterns point into, kept alive with the box.
  CTndVariant m_definitions;
};

}  // namespace tndpokerlib
