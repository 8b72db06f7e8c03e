#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/tablecore/poker_table_tag_act.h"
#include "tndpokerlib/tablecore/poker_table_tag_blinds.h"
#include "tndpokerlib/tablecore/poker_table_tag_finished_winner.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"
#include "tndpokerlib/tablecore/poker_table_tag_tupdate.h"

namespace tndpokerlib {

class CTndPokerTableShortDataLog;

// The records made of one game-state message's event data ("d"): chip moves,
// at most one of the blinds, turn, action, table-update and finished records,
// and the street step and delay of a street message. Shared between the
// game-state model and the seats whose turn or action it was; built and then
// completed by the model on the table's message thread, read-only afterwards.
class CTndPokerTableTagData {
 public:
  // `heroSeat` is the hero's server seat, -1 for none. Records whose data is
  // shorter than the positions read are reported to `shortData` (may be null).
  CTndPokerTableTagData(const TTndString<char>& tag, const TndVariantVector& data, int32_t heroSeat,
                        CTndPokerTableShortDataLog* shortData = nullptr);
  virtual ~CTndPokerTableTagData() = default;

  // Per pot, the per-seat array of amounts moved into it.
  const TndVariantVector& GetChipMoves() const { return m_chipMoves; }
  CTndPokerTableTagBlinds* GetBlinds() const { return m_blinds.get(); }
  CTndPokerTableTagPturn* GetPturn() const { return m_pturn.get(); }
  CTndPokerTableTagAct* GetAct() const { return m_act.get(); }
  CTndPokerTableTagTupdate* GetTupdate() const { return m_tupdate.get(); }
  CTndPokerTableTagFinishedWinner* GetFinished() const { return m_finished.get(); }
  int32_t GetStreet() const { return m_street; }
  void SetStreet(int32_t street) { m_street = street; }
  // The "situation number" of a street deal; -1 when the server sent none.
  int32_t GetStreetStep() const { return m_streetStep; }
  // Milliseconds; 1000 when the server sent none.
  int32_t GetStreetDelay() const { return m_streetDelay; }

 private:
  TndVariantVector m_chipMoves;
  std::unique_ptr<CTndPokerTableTagBlinds> m_blinds;
  std::unique_ptr<CTndPokerTableTagPturn> m_pturn;
  std::unique_ptr<CTndPokerTableTagAct> m_act;
  std::unique_ptr<CTndPokerTableTagTupdate> m_tupdate;
  std::unique_ptr<CTndPokerTableTagFinishedWinner> m_finished;
  int32_t m_street = 0;
  int32_t m_streetStep = -1;
  int32_t m_streetDelay = 1000;
};

}  // namespace tndpokerlib
