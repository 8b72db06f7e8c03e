#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IAnimateable;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerTable;
class ITndPokerTableHUDService;

// A seat's statistics overlay: the profile tag's coloured indicator
// (standard mode) or three numbers, VPIP, PFR and 3-bet (advanced mode), with
// the notes, tag and edit icons. It opens nothing itself: clicks post 109242
// and a rest on a number posts 109244 to the table window. Owned by its seat
// view, which drives its show, orientation and resize calls; runs on the
// table window's message thread, the hover delay fires on the render thread,
// display changes under the stage lock. Configuration: the record named by
// the placeholder's tag "configurationId".
class CTndPokerTablePlayerHUDElements : public ITndSeatHUDElements,
                                        public std::enable_shared_from_this<CTndPokerTablePlayerHUDElements> {
 public:
  CTndPokerTablePlayerHUDElements(ITndPokerTable* table, int32_t seatIndex);
  ~CTndPokerTablePlayerHUDElements() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void Build(libvint::IStage* stage, int32_t orientation);
  virtual void ApplyLayout(int32_t orientation);
  virtual void Refresh();
  virtual void SetStatText(libvint::CTextField* text, float value);
  virtual void ShowHoverInfo(uint64_t statIndex);
  virtual void HideHoverInfo();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The text a statistic shows: its whole part, "-" without a value.
  static TTndString<char> FormatStat(float value);
  // Forgets the process-wide tag prefix (tests only).
  static void ResetSharedStateForTests();

  struct SHUDElementsParts {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> standardContainer;
    std::shared_ptr<libvint::CDisplayObject> standardIndicator;
    std::shared_ptr<libvint::CDisplayObject> standardBackground;
    std::shared_ptr<libvint::CDisplayObject> advancedContainer;
    std::vector<std::pair<std::shared_ptr<libvint::CDisplayObject>, std::shared_ptr<libvint::CTextField>>> items;
    std::shared_ptr<libvint::CDisplayObject> notes;
    std::shared_ptr<libvint::CDisplayObject> edit;
    std::shared_ptr<libvint::CImage> tag;
  };
  const SHUDElementsParts* GetCurrentParts() const { return m_current; }
  // The juggler the hover delay runs on; the stage window's when unset.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

 private:
  bool IsBlocked() const;
  uint64_t TableId() const;
  int32_t ItemIndexOf(const libvint::IDisplayObject* sender) const;
  void StartHoverDelay(int32_t index);
  void DropHover();
  void Post(uint32_t id, const CTndVariant& data);
  void ShowRoot(bool visible);
  libvint::IJuggler* Juggler() const;

  ITndPokerTable* m_table;
  int32_t m_seatIndex;
  // The window owns the stage; the hover delay or a HUD broadcast can come
  // after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  TTndString<char> m_name;
  // The table's definitions, kept so that the pointers below stay valid.
  CTndVariant m_definitions;
  const CTndVariant* m_patterns = nullptr;
  const CTndVariant* m_playersConfig = nullptr;
  const CTndVariant* m_seatLayouts = nullptr;
  uint64_t m_hoverDelay = 0;
  std::shared_ptr<libvint::IAnimateable> m_pendingHover;
  uint32_t m_colors[3] = {0, 0, 0};
  std::map<libvint::IStage*, std::unique_ptr<SHUDElementsParts>> m_partsByStage;
  SHUDElementsParts* m_current = nullptr;
  ITndPokerTableHUDService* m_hud = nullptr;
  // The test's juggler; otherwise the window's, reached only through the
  // living stage: the view may outlive its window.
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
