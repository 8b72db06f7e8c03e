#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup_view.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBTournamentsDataTable;

// The small break notice of a tournament table's modal stage: the time left
// in the break, rewritten every 500 ms from its root's timer, closing itself
// when play continues. While hands are still played it turns fully
// transparent when it covers hole cards of a seat in the hand; a click posts
// 111283. Made and held (shared) by the tournament table; runs on the table
// window's message thread (the timer ticks arrive there as 275), every
// change of display objects under the stage lock.
class CTndPokerMttBreakSimplePopup : public libvint::IWindowMessageCallback, public ITndPokerMttBreakSimplePopup {
 public:
  CTndPokerMttBreakSimplePopup();
  ~CTndPokerMttBreakSimplePopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetTournamentId(uint64_t tournamentId) override;
  void SetBreakContinues(int64_t serverSeconds) override { SetBreakEnd(serverSeconds); }
  // Outside a hand nothing is covered: the notice shows opaque.
  void SetDuringHand(bool duringHand) override;
  void SetOverlaps(bool overlaps) override { SetTransparent(m_duringHand && overlaps); }
  libvint::SRect GetBounds() override;

  // False (and the notice closed) for 0 or a time not ahead of the server's
  // now; true, nothing stored, while the notice has no root.
  virtual bool SetBreakEnd(int64_t serverSeconds);
  virtual void SetTransparent(bool transparent);
  // The root's rectangle relative to its stage; false without a root.
  virtual bool GetBounds(libvint::SRect& bounds);
  virtual void BindLayout(libvint::IStage* stage);
  virtual bool UpdateCountdown();
  virtual void LoadBreakEnd();
  virtual bool StartCountdown();
  virtual void LoadTexts();
  virtual void ApplyAlpha();

  int64_t GetBreakEnd() const { return m_breakEnd; }
  bool IsTransparent() const { return m_transparent; }

 private:
  struct SBreakNoticeLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CTextField> remainingText;
    float alpha = 1.0f;
  };

  bool m_shown = false;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_transparent = false;
  bool m_duringHand = false;
  TTndString<char> m_breakText;
  int64_t m_breakEnd = 0;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  uint64_t m_tournamentId = 0;
  std::map<libvint::IStage*, std::unique_ptr<SBreakNoticeLayout>> m_layouts;
  SBreakNoticeLayout* m_layout = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
};

}  // namespace tndpokerlib
