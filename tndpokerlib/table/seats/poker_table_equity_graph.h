#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class CTween;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerTable;

// The hero's all-in equity street by street on "tableAllInEquityGraph": a
// dot and a percentage per street with a value, joined by segments coloured
// by whether the hero led (a two-colour gradient when the lead changed).
// Each later street's segment draws itself left to right once the board's
// deal of that street has finished (109224-109226, only forward), then its
// point shows. Configuration "tableAllInEquityGraphConfig" and the name +
// "Config" record per orientation ("childrenPatterns", "lineMaxWidth",
// "lineMaxHeight", "textVerticalOffsetPercent"). Owned by its table
// (shared): the segment tween's end reaches it through a weak reference and
// takes the stage lock. Runs on the table window's message thread.
class CTndPokerTableEquityGraph : public libvint::IWindowMessageCallback,
                                  public ITndAppCommonUIView,
                                  public std::enable_shared_from_this<CTndPokerTableEquityGraph> {
 public:
  using TEquities = std::map<int32_t, STndPokerSeatEquity>;

  explicit CTndPokerTableEquityGraph(ITndPokerTable* table);
  ~CTndPokerTableEquityGraph() override;

  // Never consumes: others wait for the same messages.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The hero seat's list, owned by the table's state; kept as a pointer.
  virtual void SetEquities(const TEquities* equities) { m_equities = equities; }
  // Catches up with a street reached while the graph was being made.
  virtual void Resume();
  virtual void Build(libvint::IStage* stage);
  virtual void AdvanceStreet();
  virtual void ShowStreet(int32_t street);
  virtual void DrawSegment(int32_t street);
  virtual void ResetSegments();
  virtual void RefreshAll();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The percentage text of an equity: ">99%", "<1%", else the rounded value.
  static TTndString<char> EquityText(float equity);
  int32_t GetStreetReached() const { return m_streetReached; }
  libvint::CImage* GetSegment(int32_t index) const;
  libvint::CDisplayObject* GetSegmentContainer(int32_t index) const;
  libvint::CImage* GetDot(int32_t street) const;
  libvint::CTextField* GetText(int32_t street) const;
  // The juggler the segment tween runs on in place of the window's; not owned.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 private:
  struct SPoint {
    std::shared_ptr<libvint::CImage> dot;
    std::shared_ptr<libvint::CTextField> text;
  };
  struct SBuild {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::vector<SPoint> points;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> containers;
    std::vector<std::shared_ptr<libvint::CImage>> segments;
    float lineMaxWidth = 0.0f;
    float lineMaxHeight = 0.0f;
    float textOffset = 0.0f;
  };

  const STndPokerSeatEquity* Entry(int32_t street) const;
  uint32_t ColorOf(const STndPokerSeatEquity& entry) const;
  libvint::IJuggler* Juggler() const;

  ITndPokerTable* m_table;
  // The window owns the stage; a segment's tween can end after it is gone.
  CTndStageReference m_stage;
  // Tells the destructor whether the stage, and with it the window's juggler, is still there.
  CTndVariant m_definitions;
  TTndString<char> m_name;
  std::map<libvint::IStage*, std::unique_ptr<SBuild>> m_builds;
  SBuild* m_build = nullptr;
  bool m_shown = false;
  int64_t m_tweenDurationMs = 0;
  uint32_t m_winningColor = 0;
  uint32_t m_losingColor = 0;
  int32_t m_streetReached = 0;
  const TEquities* m_equities = nullptr;
  std::shared_ptr<libvint::CTween> m_segmentTween;
  // The test's juggler; otherwise the window's, reached only through the
  // living stage: the view may outlive its window.
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
