#include "app/gamelab/game_lab_hall_of_fame_data.h"

#include <cstring>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

constexpr int32_t kEuroWithCents = 1;
constexpr int32_t kEuroWhole = 3;
constexpr int32_t kCreditsPlain = 1;
constexpr int32_t kCreditsGrouped = 10;

size_t FieldCount(const CTndVariant& entry) { return TndRecord::IsArray(entry) ? entry.Count() : 0; }

const CTndVariant& Field(const CTndVariant& entry, size_t index) { return TndRecord::Element(entry, index); }

TTndString<char> Euro(const SGameLabHallOfFameContext& context, int64_t cents, int32_t kind) {
  if (context.formatter != nullptr) return context.formatter->FormatEuro(cents, kind);
  return TTndString<char>::Format("%lld", static_cast<long long>(cents));
}

TTndString<char> Credits(const SGameLabHallOfFameContext& context, int64_t amount, int32_t kind) {
  if (context.formatter != nullptr) return context.formatter->FormatCredits(amount, kind);
  return TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

// The hand of a field when the replayer takes serialized hands, else 0.
uint64_t Hand(const CTndVariant& entry, size_t index, const SGameLabHallOfFameContext& context) {
  if (!context.replayer || FieldCount(entry) <= index) return 0;
  return Field(entry, index).ToUInt64();
}

SGameLabHoFLevel1Model::SPlace PodiumPlace(const CTndVariant& entry, const SGameLabHallOfFameContext& context) {
  const size_t count = FieldCount(entry);
  SGameLabHoFLevel1Model::SPlace place;
  place.value = SGameLabShownText::ShownIf(count >= 1, Euro(context, Field(entry, 0).ToInt64(), kEuroWithCents));
  place.alias = SGameLabShownText::ShownIf(count >= 2, TndRecord::Text(Field(entry, 1)));
  place.date = count >= 3 ? TndGameLabDateText(Field(entry, 2), context.offsetMinutes) : SGameLabShownText::Hidden();
  place.hand = Hand(entry, 3, context);
  place.replay = place.hand != 0;
  return place;
}

}  // namespace

SGameLabShownText TndGameLabDateText(const CTndVariant& seconds, int32_t offsetMinutes) {
  const TTndString<char> day = CGameLabAchievementsPageBase::FormatDay(seconds.ToUInt64(), offsetMinutes);
  return SGameLabShownText::ShownIf(!day.empty(), day);
}

TTndString<char> TndGameLabMultiplierText(const CTndVariant& multiplier) {
  const int64_t tenths = TndClampToInteger<int64_t>(static_cast<double>(multiplier.ToFloat()) * 10.0);
  if (tenths <= 0) return TTndString<char>();
  if (tenths % 10 == 0) return TTndString<char>::Format("%lldx", static_cast<long long>(tenths / 10));
  return TTndString<char>::Format("%.1fx", static_cast<double>(tenths) / 10.0);
}

TTndString<char> TndGameLabCardTexture(const TTndString<char>& deck, const CTndVariant& code) {
  const TTndString<char>& text = TndRecord::Text(code);
  if (text.size() != 2) return TTndString<char>();
  char lower[3] = {text.c_str()[0], text.c_str()[1], 0};
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (std::strchr("23456789tjqka", lower[0]) == nullptr || lower[0] == 0) return TTndString<char>();
  if (std::strchr("cdhs", lower[1]) == nullptr || lower[1] == 0) return TTndString<char>();
  return TTndString<char>::Format("%s/card-%s", deck.c_str(), lower);
}

SGameLabCardImages TndGameLabCardImages(const CTndVariant& codes, const SGameLabHallOfFameContext& context) {
  SGameLabCardImages images;
  if (!context.hasTextures) return images;
  for (const TndVariantPtr& code : TndRecord::Elements(codes))
    images.textures.push_back(code ? TndGameLabCardTexture(context.deck, *code) : TTndString<char>());
  return images;
}

SGameLabHoFLevel1Model TndReadGameLabHoFLevel1(const CTndVariant& data, const SGameLabHallOfFameContext& context) {
  SGameLabHoFLevel1Model model;
  for (const TndVariantPtr& entry : TndRecord::ListMember(data, "topThree"))
    model.podium.push_back(PodiumPlace(entry ? *entry : CTndVariant(), context));

  const CTndVariant& win = TndRecord::Member(data, "biggestWin");
  const size_t winCount = FieldCount(win);
  const int64_t cents = TndRecord::IsConvertible(Field(win, 0)) ? Field(win, 0).ToInt64() : 0;
  model.biggestWinValue = SGameLabShownText::ShownIf(winCount >= 1 && cents > 0, Euro(context, cents, kEuroWithCents));
  if (winCount >= 2) model.biggestWinDate = TndGameLabDateText(Field(win, 1), context.offsetMinutes);
  model.biggestWinHand = Hand(win, 2, context);
  model.biggestWinReplay = model.biggestWinHand != 0;

  const CTndVariant& mult = TndRecord::Member(data, "biggestMultiplier");
  const size_t multCount = FieldCount(mult);
  const TTndString<char> multText = multCount >= 1 ? TndGameLabMultiplierText(Field(mult, 0)) : TTndString<char>();
  model.multiplierValue = SGameLabShownText::ShownIf(!multText.empty(), multText);
  if (multText.empty()) return model;
  if (multCount >= 2) model.multiplierDate = TndGameLabDateText(Field(mult, 1), context.offsetMinutes);
  model.multiplierHand = Hand(mult, 2, context);
  model.multiplierReplay = model.multiplierHand != 0;
  return model;
}

std::vector<SGameLabHoFPodiumPlace> TndReadGameLabHoFPodium(const CTndVariant& data, size_t group,
                                                            const SGameLabHallOfFameContext& context) {
  std::vector<SGameLabHoFPodiumPlace> places;
  const TndVariantVector& entries = TndRecord::ListMember(data, group == 0 ? "biggestWin" : "biggestWinBB");
  for (size_t j = 0; j < entries.size(); ++j) {
    const CTndVariant& entry = entries[j] ? *entries[j] : TndRecord::Element(CTndVariant(), 0);
    const size_t count = FieldCount(entry);
    const int64_t amount = Field(entry, 0).ToInt64();
    const TTndString<char> value =
        group == 0 ? Euro(context, amount, j == 0 ? kEuroWithCents : kEuroWhole)
                   : TTndString<char>::Format("%s BB", Credits(context, amount, kCreditsGrouped).c_str());
    SGameLabHoFPodiumPlace place;
    place.value = SGameLabShownText::ShownIf(count >= 1, value);
    place.alias = SGameLabShownText::ShownIf(count >= 2, TndRecord::Text(Field(entry, 1)));
    place.game = SGameLabShownText::ShownIf(count >= 3, TndRecord::Text(Field(entry, 2)));
    place.date = count >= 4 ? TndGameLabDateText(Field(entry, 3), context.offsetMinutes) : SGameLabShownText::Hidden();
    place.tag = Hand(entry, 4, context);
    places.push_back(place);
  }
  return places;
}

SGameLabHoFLevel4Model TndReadGameLabHoFLevel4(const CTndVariant& data, const SGameLabHallOfFameContext& context) {
  SGameLabHoFLevel4Model model;
  const TndVariantVector& entries = TndRecord::ListMember(data, "royalFlush");
  for (size_t i = 0; i < entries.size(); ++i) {
    const CTndVariant& entry = entries[i] ? *entries[i] : TndRecord::Element(CTndVariant(), 0);
    const size_t count = FieldCount(entry);
    if (i == 0) model.heroCards = TndGameLabCardImages(Field(entry, 0), context);
    if (i == 1) model.latestCards = TndGameLabCardImages(Field(entry, 0), context);
    if (i == 0) {
      model.hasHero = true;
      model.heroShown = count > 4;
      model.heroGame = TndRecord::Text(Field(entry, 4));
      if (count >= 6) model.heroDate = TndGameLabDateText(Field(entry, 5), context.offsetMinutes);
    } else {
      SGameLabHoFLevel4Model::SLatest latest;
      latest.shown = count >= 5;
      if (latest.shown) {
        const int64_t amount = Field(entry, 1).ToInt64();
        const TTndString<char> shown = Field(entry, 3).ToInt32() != 0 ? Credits(context, amount, kCreditsPlain)
                                                                      : Euro(context, amount, kEuroWithCents);
        latest.value = SGameLabShownText::Shown(
            TTndString<char>::Format("%s - %s", shown.c_str(), TndRecord::Text(Field(entry, 4)).c_str()));
        latest.alias = SGameLabShownText::Shown(TndRecord::Text(Field(entry, 2)));
      }
      model.latest.push_back(latest);
    }
    model.tags.push_back(count > 6 ? Hand(entry, 6, context) : 0);
  }
  return model;
}

SGameLabHoFLevel5Model TndReadGameLabHoFLevel5(const CTndVariant& data, const SGameLabHallOfFameContext& context) {
  SGameLabHoFLevel5Model model;
  const CTndVariant& worst = TndRecord::Member(data, "yourWorst");
  CTndVariant heroCodes;
  TTndString<char> heroGame;
  uint64_t heroDate = 0;
  const size_t worstCount = FieldCount(worst);
  if (worstCount >= 1) {
    heroCodes = Field(Field(worst, 0), 0);
    heroGame = TndRecord::Text(Field(Field(worst, 0), 1));
    if (worstCount >= 3) model.heroHand = Field(worst, 2).ToUInt64();
    if (worstCount >= 4) heroDate = Field(worst, 3).ToUInt64();
  }

  const CTndVariant& badBeat = TndRecord::Member(data, "worstBadBeat");
  model.players = FieldCount(badBeat);
  for (size_t j = 0; j < model.players && j < 2; ++j) {
    const CTndVariant& player = Field(badBeat, j);
    const size_t count = FieldCount(player);
    if (count == 0) continue;
    (j == 0 ? model.losingCards : model.winningCards) = TndGameLabCardImages(Field(player, 0), context);
    model.aliases[j] = SGameLabShownText::ShownIf(count >= 2, TndRecord::Text(Field(player, 1)));
  }
  if (model.players == 0) model.losingCards = SGameLabCardImages();
  if (model.players <= 1) model.winningCards = SGameLabCardImages();
  model.badBeatHand = model.players >= 3 ? Field(badBeat, 2).ToUInt64() : 0;
  model.badBeatReplay = context.replayer && model.badBeatHand != 0;

  model.heroCards = TndGameLabCardImages(heroCodes, context);
  model.heroGame = SGameLabShownText::ShownIf(!heroGame.empty(), heroGame);
  model.heroDate = TndGameLabDateText(TndRecord::UInt64Value(heroDate), context.offsetMinutes);
  model.heroReplay = context.replayer && model.heroHand != 0;
  return model;
}

std::vector<SGameLabHoFRankingRow> TndReadGameLabHoFLevel6(const CTndVariant& data,
                                                           const SGameLabHallOfFameContext& context) {
  std::vector<const CTndVariant*> source;
  static const CTndVariant kEmptyRow{};
  if (const CTndVariant* yours = TndRecord::MemberPointer(data, "yourPosition")) source.push_back(yours);
  if (TndRecord::MemberPointer(data, "topThree") != nullptr) {
    if (source.empty()) source.push_back(&kEmptyRow);
    for (const TndVariantPtr& row : TndRecord::ListMember(data, "topThree"))
      source.push_back(row ? row.get() : &kEmptyRow);
  }
  std::vector<SGameLabHoFRankingRow> rows;
  for (size_t i = 0; i < source.size(); ++i) {
    const CTndVariant& row = *source[i];
    const size_t count = FieldCount(row);
    const int32_t position = count >= 3 ? Field(row, 2).ToInt32() : static_cast<int32_t>(i);
    SGameLabHoFRankingRow shown;
    shown.position = SGameLabShownText::ShownIf(count > 0, TTndString<char>::Format("%d.", position));
    shown.alias = SGameLabShownText::ShownIf(count > 0, TndRecord::Text(Field(row, 0)));
    shown.points = SGameLabShownText::ShownIf(
        count >= 2, count >= 2 ? Credits(context, Field(row, 1).ToInt64(), kCreditsGrouped) : TTndString<char>());
    rows.push_back(shown);
  }
  return rows;
}

SGameLabHoFLevel7Model TndReadGameLabHoFLevel7(const CTndVariant& data) {
  SGameLabHoFLevel7Model model;
  for (const TndVariantPtr& entry : TndRecord::ListMember(data, "topThree")) {
    const CTndVariant& row = entry ? *entry : TndRecord::Element(CTndVariant(), 0);
    const size_t count = FieldCount(row);
    SGameLabHoFRankingRow shown;
    shown.alias = SGameLabShownText::ShownIf(count >= 1, TndRecord::Text(Field(row, 0)));
    shown.points = SGameLabShownText::ShownIf(count >= 2, TTndString<char>::Format("%d", Field(row, 1).ToInt32()));
    model.rows.push_back(shown);
  }
  if (const CTndVariant* streak = TndRecord::MemberPointer(data, "yourStreak"))
    model.heroStreak = SGameLabShownText::Shown(TTndString<char>::Format("%d", streak->ToInt32()));
  return model;
}
