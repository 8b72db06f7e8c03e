#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace tndpokerlib::seatshared {

// The process-wide tables every seat view reads: filled once by the first
// seat view that finds them, under the mutex, then only read (also under it,
// since two tables in two windows may build at once).
struct SSeatTables {
  std::recursive_mutex mutex;
  bool pathsFilled = false;
  std::array<std::array<std::vector<int64_t>, CTndPokerTablePlayerContainer::kPathCount>, 2> paths;
  std::array<int32_t, 2> plateNormal{};
  std::array<int32_t, 2> plateExtended{};
  bool actionColorsFilled = false;
  std::map<std::string, uint32_t> actionColors;
  bool cardSetupFilled = false;
  CTndVariant cardSetup;

  SSeatTables& operator=(const SSeatTables&) = delete;
  void Clear() {
    pathsFilled = false;
    paths = {};
    plateNormal = {};
    plateExtended = {};
    actionColorsFilled = false;
    actionColors.clear();
    cardSetupFilled = false;
    cardSetup = CTndVariant();
  }
};

SSeatTables& Tables();
extern const char* const kPathKeys[CTndPokerTablePlayerContainer::kPathCount];
// A definition integer: int, unsigned or bool as is, float or double
// truncated (clamped), decimal text parsed; anything else 0.
int32_t ReadDefinitionInt(const CTndVariant* value);
// A list of exactly two values.
bool ReadPoint(const CTndVariant* value, libvint::SPoint& point);

}  // namespace tndpokerlib::seatshared
