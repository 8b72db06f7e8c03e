#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tests/tndpokerlib/promogames/test_promo_game.h"
#include "tndpokerlib/promogames/promo_game_definition.h"

namespace {

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

}  // namespace

// The first byte picks the state the game is in (started, logging in,
// ready, play sent, cash-out sent); the rest is a record as JSON text, handed
// to the game as a server reply body and as its launch parameters. The
// state must stay one the game can be in, and the language a language code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<std::vector<int32_t>> kPaths = {
      {1}, {1, 2}, {1, 2, 3, 5}, {1, 2, 3, 5, 6}, {1, 2, 3, 5, 6, 7, 9}};
  const std::vector<int32_t>& path = kPaths[data[0] % kPaths.size()];
  const CTndVariant value = Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

  tndpokerlib::testing::STestPromoGameScript script;
  tndpokerlib::testing::CTestPromoGame game(&script);
  game.MakeParts();
  for (int32_t state : path) game.SetState(state);
  const int32_t result = game.HandleServerMessage(value);
  if (result < 0 || result > tndpokerlib::CTndPokerPromotionGameBase::kReplyOfNoKind) __builtin_trap();
  const int32_t state = game.GetState();
  if (state < tndpokerlib::CTndPokerPromotionGameBase::kStateStarted ||
      state > tndpokerlib::CTndPokerPromotionGameBase::kStateAfterPlay) {
    __builtin_trap();
  }
  game.ApplyLaunchParams(value);
  if (!tndpokerlib::CTndPromoGameDefinition::IsLanguageCode(game.GetLanguage())) __builtin_trap();
  return 0;
}
