#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/table_game_reference.h"

namespace tndpokerlib {

class CTndPokerTableBase;

// What the table knows of its game from the data store: the game and betting
// limit of its tournament, sit-and-go queue or cash game, its title, and the
// themed background of the game. Owned by its table; runs on the table's window
// message thread under the module mutex.
class CTndTableGame {
 public:
  explicit CTndTableGame(CTndPokerTableBase& table);
  CTndTableGame(const CTndTableGame&) = delete;
  CTndTableGame& operator=(const CTndTableGame&) = delete;

  void ResolveGameType();
  void UpdateTableTitle();
  // The game as the table's info line names it (Hold'em until the game
  // type says Omaha); empty without texts.
  TTndString<char> GameName() const;
  int32_t GetThemedBackground(const CTndVariant& record);
  int32_t OnBackgroundSelected(const CTndVariant& data);
  bool GetGameReference(STndTableGameReference& out) const;

 private:
  CTndPokerTableBase& m_table;
};

}  // namespace tndpokerlib
