// One "data" value, as a "labgetdata" reply carries it, read by each
// hall-of-fame and school page's reader without a stage, and the school's
// bar and suggestion computed over it as ranges: no crash, leak or
// undefined behaviour, whatever the value holds. Every band lies within
// 0-100 % and every indicator within the bar, and a card texture is only
// ever made of a deck and a valid two-character code.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/gamelab/game_lab_hall_of_fame_data.h"
#include "app/gamelab/game_lab_school_data.h"
#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/definition_parser2.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckCards(const SGameLabCardImages& cards) {
  for (const TTndString<char>& texture : cards.textures) {
    const std::string name(texture.c_str());
    Check(name.empty() || (name.size() == 12 && name.rfind("deck/card-", 0) == 0));
  }
}

void CheckBar(const SGameLabSchoolBar& bar) {
  for (const SGameLabSchoolBand& band : bar.bands) {
    Check(band.left >= 0 && band.left <= 100 && band.right >= 0 && band.right <= 100);
    Check(band.coreLeft >= 0 && band.coreLeft <= 100 && band.coreRight >= 0 && band.coreRight <= 100);
  }
  Check(bar.currentFraction >= 0.0f && bar.currentFraction <= 1.0f);
  Check(bar.lastMonthFraction >= 0.0f && bar.lastMonthFraction <= 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTndVariant value;
  // A text the parser refuses never reaches a page: the store drops it.
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (const tnddefparser::CTndDefParserException&) {
    return 0;
  }

  SGameLabHallOfFameContext context;
  context.replayer = true;
  context.offsetMinutes = -720;
  context.deck = "deck";
  context.hasTextures = true;
  TndReadGameLabHoFLevel1(value, context);
  TndReadGameLabHoFPodium(value, 0, context);
  TndReadGameLabHoFPodium(value, 1, context);
  const SGameLabHoFLevel4Model royal = TndReadGameLabHoFLevel4(value, context);
  if (royal.heroCards) CheckCards(*royal.heroCards);
  if (royal.latestCards) CheckCards(*royal.latestCards);
  const SGameLabHoFLevel5Model badBeat = TndReadGameLabHoFLevel5(value, context);
  CheckCards(badBeat.heroCards);
  TndReadGameLabHoFLevel6(value, context);
  TndReadGameLabHoFLevel7(value);

  const SGameLabSchoolValues values = TndReadGameLabSchoolValues(value);
  for (const SGameLabSchoolPart& part : values.parts)
    CheckBar(TndComputeGameLabSchoolBar(value, part.current, part.lastMonth));
  TndReadGameLabPositionMeter(value);
  int32_t aliases = 0;
  int32_t days = 0;
  TndReadGameLabSchoolCounters(value, aliases, days);
  return 0;
}
