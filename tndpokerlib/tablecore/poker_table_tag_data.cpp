#include "tndpokerlib/tablecore/poker_table_tag_data.h"

#include "tndpokerlib/tablecore/poker_table_short_data_log.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

bool IsStreetTag(const TTndString<char>& tag) { return tag == "flop" || tag == "turn" || tag == "river"; }

const CTndVariant* Entry(const TndVariantVector& data, size_t index) {
  return index < data.size() ? data[index].get() : nullptr;
}

void ReportShort(CTndPokerTableShortDataLog* shortData, const TTndString<char>& tag, size_t entries, size_t needed) {
  if (shortData != nullptr && entries < needed) shortData->Report(tag.c_str(), entries);
}

}  // namespace

CTndPokerTableTagData::CTndPokerTableTagData(const TTndString<char>& tag, const TndVariantVector& data,
                                             int32_t heroSeat, CTndPokerTableShortDataLog* shortData) {
  const size_t n = data.size();
  if (n == 0) return;
  if (tag == "blinds" || IsStreetTag(tag) || tag == "showcards") {
    m_chipMoves = TndTableElements(Entry(data, 0));
  } else if (tag == "finished" && n >= 4) {
    m_chipMoves = TndTableElements(Entry(data, 3));
  }
  if (tag == "blinds") {
    const bool seats = n >= 3;
    m_blinds = std::make_unique<CTndPokerTableTagBlinds>(seats ? TndTableReadInt32(Entry(data, 1)) : 0,
                                                         seats ? TndTableReadInt32(Entry(data, 2)) : 0);
  } else if (tag == "pturn") {
    ReportShort(shortData, tag, n, 3);
    // A missing seat names nobody rather than server seat 0.
    const int32_t seat = n >= 1 ? TndTableReadInt32(Entry(data, 0)) : -1;
    const bool heroTurn = heroSeat >= 0 && seat == heroSeat;
    m_pturn = std::make_unique<CTndPokerTableTagPturn>(seat, TndTableReadInt32(Entry(data, 1)),
                                                       TndTableReadInt32(Entry(data, 2)), heroTurn,
                                                       TndTableElements(Entry(data, 3)));
  } else if (tag == "act") {
    ReportShort(shortData, tag, n, 3);
    const int32_t seat = n >= 1 ? TndTableReadInt32(Entry(data, 0)) : -1;
    const int32_t kind = n >= 2 ? TndTableReadInt32(Entry(data, 1)) : 1;
    m_act = std::make_unique<CTndPokerTableTagAct>(seat, kind, TndTableReadInt64(Entry(data, 2)),
                                                   heroSeat >= 0 && seat == heroSeat);
  } else if (tag == "tupdate") {
    ReportShort(shortData, tag, n, 5);
    m_tupdate = std::make_unique<CTndPokerTableTagTupdate>(data);
  } else if (tag == "finished") {
    // Positions 2 and 4 are needed; a shorter record is no finished record.
    ReportShort(shortData, tag, n, 5);
    if (n >= 5) m_finished = std::make_unique<CTndPokerTableTagFinishedWinner>(data);
  } else if (IsStreetTag(tag)) {
    if (n >= 2) m_streetStep = TndTableReadInt32(Entry(data, 1));
    if (n >= 3) m_streetDelay = TndTableReadInt32(Entry(data, 2));
  }
}

}  // namespace tndpokerlib
