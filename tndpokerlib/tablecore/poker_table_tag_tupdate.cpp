#include "tndpokerlib/tablecore/poker_table_tag_tupdate.h"

namespace tndpokerlib {

CTndPokerTableTagTupdate::CTndPokerTableTagTupdate(const TndVariantVector& data) {
  static constexpr uint64_t kPositionOfEntry[] = {0, 14, 1, 2, 16, 18};
  for (size_t i = 0; i < data.size() && i < std::size(kPositionOfEntry); ++i) {
    if (data[i]) m_positions[kPositionOfEntry[i]] = data[i];
  }
}

}  // namespace tndpokerlib
