#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// What the hall-of-fame pages show, read from a "labgetdata" reply's "data"
// without any display object: each page's reader fills a small model that
// the page then applies to its objects, so the readers run (and are fuzzed)
// without a stage. Every entry is read through the checked accessors: a
// missing, short or wrongly typed entry counts as empty and hides what shows
// it; nothing is indexed out of range. Pure functions; any thread.

// How one object changes: left as it is, hidden, or shown with the text.
struct SGameLabShownText {
  enum EChange : uint8_t { kKeep, kHide, kShow };
  EChange change = kKeep;
  TTndString<char> text;

  static SGameLabShownText Hidden() { return {kHide, {}}; }
  static SGameLabShownText Shown(const TTndString<char>& text) { return {kShow, text}; }
  static SGameLabShownText ShownIf(bool shown, const TTndString<char>& text) { return shown ? Shown(text) : Hidden(); }
};

// The card images of one list: a texture name per code (empty: the image
// is hidden); no textures at all hide every image of the list.
struct SGameLabCardImages {
  std::vector<TTndString<char>> textures;
};

// What the readers need besides the data.
struct SGameLabHallOfFameContext {
  bool replayer = false;
  int32_t offsetMinutes = 0;
  const tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
  // Empty when the page has no texture services: every card image hidden.
  TTndString<char> deck;
  bool hasTextures = false;
};

struct SGameLabHoFLevel1Model {
  struct SPlace {
    SGameLabShownText value;
    SGameLabShownText alias;
    SGameLabShownText date;
    bool replay = false;
    uint64_t hand = 0;
  };
  std::vector<SPlace> podium;
  SGameLabShownText biggestWinValue = SGameLabShownText::Hidden();
  SGameLabShownText biggestWinDate = SGameLabShownText::Hidden();
  bool biggestWinReplay = false;
  uint64_t biggestWinHand = 0;
  SGameLabShownText multiplierValue = SGameLabShownText::Hidden();
  SGameLabShownText multiplierDate = SGameLabShownText::Hidden();
  bool multiplierReplay = false;
  uint64_t multiplierHand = 0;
};

// One podium place of levels 2 and 3: the replay button carries `tag`
// (0 when it has no hand to open) and shows while it is not 0.
struct SGameLabHoFPodiumPlace {
  SGameLabShownText value;
  SGameLabShownText alias;
  SGameLabShownText game;
  SGameLabShownText date;
  uint64_t tag = 0;
};

struct SGameLabHoFLevel4Model {
  struct SLatest {
    bool shown = false;
    SGameLabShownText value;
    SGameLabShownText alias;
  };
  std::optional<SGameLabCardImages> heroCards;
  std::optional<SGameLabCardImages> latestCards;
  bool hasHero = false;
  bool heroShown = false;
  TTndString<char> heroGame;
  SGameLabShownText heroDate = SGameLabShownText::Hidden();
  // Entries 1 to 7 at index 0 to 6.
  std::vector<SLatest> latest;
  // One per entry, entry 0 the player's best.
  std::vector<uint64_t> tags;
};

struct SGameLabHoFLevel5Model {
  std::optional<SGameLabCardImages> losingCards;
  std::optional<SGameLabCardImages> winningCards;
  // Texts 0 (losing) and 1 (winning).
  SGameLabShownText aliases[2];
  size_t players = 0;
  bool badBeatReplay = false;
  uint64_t badBeatHand = 0;
  SGameLabCardImages heroCards;
  SGameLabShownText heroGame = SGameLabShownText::Hidden();
  SGameLabShownText heroDate = SGameLabShownText::Hidden();
  bool heroReplay = false;
  uint64_t heroHand = 0;
};

struct SGameLabHoFRankingRow {
  SGameLabShownText position;
  SGameLabShownText alias;
  SGameLabShownText points;
};

struct SGameLabHoFLevel7Model {
  std::vector<SGameLabHoFRankingRow> rows;
  SGameLabShownText heroStreak = SGameLabShownText::Hidden();
};

// The day "%d.%m.%Y" of a date field at the offset; hidden for 0.
SGameLabShownText TndGameLabDateText(const CTndVariant& seconds, int32_t offsetMinutes);
// "%dx" or "%.1fx" of the multiplier truncated to tenths; empty below 0.1.
TTndString<char> TndGameLabMultiplierText(const CTndVariant& multiplier);
// The deck's texture of a card code: two characters of [2-9tjqka][cdhs]
// after lower-casing; empty for any other code.
TTndString<char> TndGameLabCardTexture(const TTndString<char>& deck, const CTndVariant& code);
// The card-image rule over an array of codes.
SGameLabCardImages TndGameLabCardImages(const CTndVariant& codes, const SGameLabHallOfFameContext& context);

SGameLabHoFLevel1Model TndReadGameLabHoFLevel1(const CTndVariant& data, const SGameLabHallOfFameContext& context);
// Level 2's group 0 ("biggestWin", money) or 1 ("biggestWinBB", big
// blinds), and level 3's podium (group 0 of "biggestWin").
std::vector<SGameLabHoFPodiumPlace> TndReadGameLabHoFPodium(const CTndVariant& data, size_t group,
                                                            const SGameLabHallOfFameContext& context);
SGameLabHoFLevel4Model TndReadGameLabHoFLevel4(const CTndVariant& data, const SGameLabHallOfFameContext& context);
SGameLabHoFLevel5Model TndReadGameLabHoFLevel5(const CTndVariant& data, const SGameLabHallOfFameContext& context);
// Row 0 is the player's ("yourPosition", or an empty row before the top three).
std::vector<SGameLabHoFRankingRow> TndReadGameLabHoFLevel6(const CTndVariant& data,
                                                           const SGameLabHallOfFameContext& context);
SGameLabHoFLevel7Model TndReadGameLabHoFLevel7(const CTndVariant& data);
