// The data block of the tournament lobby: times, buy-in and fee, prize pool,
// data rows, blinds and stacks, the registration buttons and the texts the
// view keeps, and ClearFields before another tournament is shown.
#include <cmath>
#include <ctime>
#include <limits>

#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

namespace {

constexpr const char* kInfinity = "\xe2\x88\x9e";

int64_t Int64Of(const CTndVariant& record, const char* key, int64_t fallback = 0) {
  return TndRecord::Int64Member(record, key, fallback);
}

int32_t Int32Of(const CTndVariant& record, const char* key, int32_t fallback = 0) {
  return TndRecord::Int32Member(record, key, fallback);
}

const CTndVariant* NonEmptyPart(const CTndVariant& rules, const char* key) {
  const CTndVariant* part = MemberPointer(rules, key);
  if (part == nullptr || !(IsMap(*part) || TndRecord::IsArray(*part)) || part->Count() == 0) return nullptr;
  return part;
}

}  // namespace

TTndString<char> CTalmirLobbyMttSpecific::Localized(const TTndString<char>& id) const {
  return m_services.selector.LocalizedText(id);
}

TTndString<char> CTalmirLobbyMttSpecific::LocalizedConfig(const CTndVariant* id) const {
  return id != nullptr && id->GetType() == CTndVariant::TYPE_STRING ? Localized(id->GetStringRef())
                                                                    : TTndString<char>();
}

TTndString<char> CTalmirLobbyMttSpecific::Money(int64_t amount, int32_t kind) const {
  const auto* formatter = m_services.selector.currencyFormatter;
  return formatter != nullptr ? formatter->FormatMoney(amount, kind)
                              : TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

TTndString<char> CTalmirLobbyMttSpecific::Chips(int64_t amount, int32_t kind) const {
  const auto* formatter = m_services.selector.currencyFormatter;
  return formatter != nullptr ? formatter->FormatCredits(amount, kind)
                              : TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

TTndString<char> CTalmirLobbyMttSpecific::Native(int64_t amount, int32_t kind) const {
  const auto* formatter = m_services.selector.currencyFormatter;
  return formatter != nullptr ? formatter->FormatNative(amount, kind)
                              : TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

TTndString<char> CTalmirLobbyMttSpecific::ClockText(int64_t time) const {
  int64_t shifted = time + m_timeZoneOffset;
  if (shifted < 0) shifted = 0;
  const std::time_t seconds = static_cast<std::time_t>(shifted);
  std::tm parts{};
  if (gmtime_r(&seconds, &parts) == nullptr) return {};
  char buffer[80] = {};
  std::strftime(buffer, sizeof(buffer), "%H:%M", &parts);
  return buffer;
}

TTndString<char> CTalmirLobbyMttSpecific::DateTime(uint64_t time) const {
  TTndString<char> text;
  tndpokerlib::TndFormatDateTime(text, time, m_months.data(), static_cast<int32_t>(m_months.size()), m_timeZoneOffset,
                                 m_services.selector.localizer);
  return text;
}

void CTalmirLobbyMttSpecific::LoadTexts() {
  static constexpr const char* kIds[] = {"scheduleNew.regStartsIn",
                                         "scheduleNew.regStarts",
                                         "scheduleNew.startTime",
                                         "scheduleNew.lateRegEnds",
                                         "schedule.ended",
                                         "tournamentDetails.registrationClosed",
                                         "units.h",
                                         "units.m",
                                         "schedule.freeroll"};
  if (m_services.selector.localizer == nullptr) return;
  for (size_t i = 0; i < std::size(kIds); ++i) m_texts[kRegStartsIn + i] = Localized(kIds[i]);
  for (size_t month = 0; month < m_months.size(); ++month)
    m_months[month] = Localized(TTndString<char>::Format("common.text.monthAbbrev.month%zu", month + 1));
}

void CTalmirLobbyMttSpecific::FormatTimeText(const CTndVariant& record, TTndString<char>& label,
                                             TTndString<char>& value) const {
  if (!record.HasKey("time")) return;
  const int64_t now = Now();
  const int64_t start = Int64Of(record, "time");
  const bool hasCloses = record.HasKey("registrationCloses");
  const int64_t closes = Int64Of(record, "registrationCloses");
  const bool entryBlocked = record.HasKey("entryAllowed") && !TndRecord::BoolMember(record, "entryAllowed", true);
  auto lateRegistration = [&] {
    if (!hasCloses || closes < now || entryBlocked) {
      label = m_texts[kRegClosed];
      value.clear();
      return;
    }
    label = m_texts[kLateRegEnds];
    value = ClockText(closes);
  };
  if (now >= start) {
    lateRegistration();
    return;
  }
  if (record.HasKey("registrationOpens") && now < Int64Of(record, "registrationOpens")) {
    const int64_t opens = Int64Of(record, "registrationOpens");
    if (opens - now < m_countdownThreshold) {
      label = m_texts[kRegStartsIn];
      value.clear();
      tndpokerlib::TndFormatHoursMinutes(TndClampToInteger<int32_t>(static_cast<double>(opens - now)),
                                         m_texts[kHoursUnit], m_texts[kMinutesUnit], value);
    } else {
      label = m_texts[kRegStarts];
      value = ClockText(opens);
    }
    return;
  }
  if (!hasCloses) return;
  lateRegistration();
}

TTndString<char> CTalmirLobbyMttSpecific::FeeText() const {
  const int64_t buyIn = Int64Of(m_record, "buyIn");
  const int64_t rake = Int64Of(m_record, "rake");
  const TTndString<char> jurisdiction = m_services.token != nullptr ? m_services.token->GetJurisdiction() : "";
  const TTndString<char> currency = m_services.balance != nullptr ? m_services.balance->GetCurrency() : "";
  if ((jurisdiction == "DK" && currency == "DKK") || (jurisdiction == "SE" && currency == "SEK")) {
    const double rate = m_services.balance->GetCurrencyRateDouble();
    int64_t fee = 0;
    int64_t full = 0;
    if (!tndpokerlib::TndNativeAmount(rake, rate, fee) || !tndpokerlib::TndNativeAmount(buyIn, rate, full)) return {};
    return "(" + Native(full - fee, 1) + " + " + Native(fee, 1) + ")";
  }
  return "(" + Money(buyIn - rake, 1) + " + " + Money(rake, 1) + ")";
}

TTndString<char> CTalmirLobbyMttSpecific::LevelTimeText() const {
  int32_t low = std::numeric_limits<int32_t>::max();
  int32_t high = std::numeric_limits<int32_t>::min();
  if (m_record.HasKey("levelLength")) low = high = Int32Of(m_record, "levelLength");
  for (const TndVariantPtr& exceptionPtr : TndRecord::ListMember(m_record, "levelExceptions")) {
    if (!exceptionPtr) continue;
    const CTndVariant& exception = *exceptionPtr;
    if (!TndRecord::IsArray(exception) || exception.Count() < 2) continue;
    int32_t length = 0;
    if (TndRecord::ReadNumber(&TndRecord::Element(exception, 1), length) != TndRecord::ENumberRead::FOUND) continue;
    low = std::min(low, length);
    high = std::max(high, length);
  }
  const bool seconds =
      !m_record.HasKey("levelTimeUnits") || TndRecord::Text(Member(m_record, "levelTimeUnits")) == "seconds";
  if (high < 0) return Localized("common.text.notAvailableAbbrev");
  TTndString<char> text;
  tndpokerlib::TndFormatDurationRange(text, static_cast<uint32_t>(std::max(low, 0)), high, seconds,
                                      m_services.selector.localizer);
  return text;
}

bool CTalmirLobbyMttSpecific::GetPrizeText(int32_t place, TTndString<char>& out) const {
  if (place < 0) return false;
  for (const TndVariantPtr& prizePtr : TndRecord::ListMember(m_record, "prizes")) {
    if (!prizePtr) continue;
    const CTndVariant& prize = *prizePtr;
    if (!IsMap(prize) || Int32Of(prize, "first") > place || Int32Of(prize, "last") < place) continue;
    out = TndRecord::Text(Member(Member(prize, "prize"), "description"));
    return true;
  }
  return false;
}

TTndString<char> CTalmirLobbyMttSpecific::PayJumpText() const {
  const int32_t left = Int32Of(m_record, "playersleft");
  const int32_t paid = Int32Of(m_record, "placesPaid");
  TTndString<char> prize;
  if (static_cast<int64_t>(left) - paid > 0) {
    GetPrizeText(paid, prize);
    return TTndString<char>::Format("%s (%d)", prize.c_str(), left - paid);
  }
  if (left >= 0) GetPrizeText(left, prize);
  return prize;
}

void CTalmirLobbyMttSpecific::FillDataRows(bool bounty) {
  static constexpr const char* kRows[] = {"ContainerDataStartingStack", "ContainerDataLateRegLevels",
                                          "ContainerDataPlayersMinMax", "ContainerDataRebuy",
                                          "ContainerDataAddon",         "ContainerDataRebuyAddonLevels",
                                          "ContainerDataBounty",        "ContainerDataEndsAfterBlindLevel",
                                          "ContainerDataPhase2Starts"};
  const SMttSpecificLobbyLayout& layout = *m_layout;
  if (m_phase2) {
    for (const char* row : kRows) layout.SetVisible(row, false);
    return;
  }
  const TTndString<char> notAvailable = Localized("common.text.notAvailableAbbrev");
  auto row = [&](const char* container, const char* text, const TTndString<char>& value) {
    libvint::CDisplayObject* box = layout.Object(container);
    libvint::CTextField* field = layout.Text(text);
    if (box == nullptr || field == nullptr) return false;
    field->SetText(value);
    box->SetVisible(true);
    return true;
  };
  const CTndVariant& rules = Member(m_record, "rebuyRules");
  if (layout.Object("ContainerDataStartingStack") != nullptr && layout.Text("TextDataStartingStack") != nullptr) {
    const bool stack = m_record.HasKey("stack");
    row("ContainerDataStartingStack", "TextDataStartingStack", stack ? Chips(Int64Of(m_record, "stack"), 1) : "");
    layout.SetVisible("TextDataStartingStack", stack);
  }
  TTndString<char> lateReg = notAvailable;
  if (IsMap(rules) && rules.HasKey("lateRegistrationLevels") && m_record.HasKey("registrationCloses"))
    lateReg = TTndString<char>::Format("%d %s - %s", Int32Of(rules, "lateRegistrationLevels"),
                                       Localized("tournamentDetails.levels").c_str(),
                                       ClockText(Int64Of(m_record, "registrationCloses")).c_str());
  row("ContainerDataLateRegLevels", "TextDataLateRegLevels", lateReg);
  const TTndString<char> minimum =
      m_record.HasKey("minimumPlayers") ? TTndString<char>::Format("%d", Int32Of(m_record, "minimumPlayers")) : "- ";
  const TTndString<char> maximum = m_record.HasKey("maximumPlayers")
                                       ? TTndString<char>::Format("%d", Int32Of(m_record, "maximumPlayers"))
                                       : kInfinity;
  row("ContainerDataPlayersMinMax", "TextDataPlayersMinMax", minimum + "/" + maximum);
  const CTndVariant* rebuys = NonEmptyPart(rules, "rebuys");
  const CTndVariant* addon = NonEmptyPart(rules, "addon");
  auto costAndChips = [&](const CTndVariant& part) {
    TTndString<char> text;
    if (IsMap(part) && part.HasKey("cost")) text += Money(Int64Of(part, "cost"), 1) + ", ";
    if (IsMap(part) && part.HasKey("chips")) text += Chips(Int64Of(part, "chips"), 1);
    return text + ")";
  };
  TTndString<char> rebuyText = notAvailable;
  if (rebuys != nullptr) {
    const int32_t limit = IsMap(*rebuys) ? Int32Of(*rebuys, "rebuyLimit") : 0;
    rebuyText = TTndString<char>::Format("%d/", Int32Of(m_record, "__heroPlayerRebuysTaken")) +
                (limit == 0 ? TTndString<char>(kInfinity) : TTndString<char>::Format("%d", limit)) + " (" +
                costAndChips(*rebuys);
  }
  row("ContainerDataRebuy", "TextDataRebuy", rebuyText);
  TTndString<char> addonText = notAvailable;
  if (addon != nullptr)
    addonText = TTndString<char>::Format("%d/1 (", Int32Of(m_record, "__heroPlayerAddonsTaken")) + costAndChips(*addon);
  row("ContainerDataAddon", "TextDataAddon", addonText);
  TTndString<char> levels = notAvailable;
  if (rebuys != nullptr || addon != nullptr) {
    const int32_t rebuyLevels = rebuys != nullptr && IsMap(*rebuys) ? Int32Of(*rebuys, "levels") : 0;
    const int32_t addonLevels = addon != nullptr && IsMap(*addon) ? Int32Of(*addon, "levels") : 0;
    levels = (rebuyLevels > 0 ? TTndString<char>::Format("1-%d", rebuyLevels) : TTndString<char>("- ")) + "/" +
             (addonLevels > 0 ? TTndString<char>::Format("%d", addonLevels) : TTndString<char>(" -"));
  }
  row("ContainerDataRebuyAddonLevels", "TextDataRebuyAddonLevels", levels);
  if (m_phase1) {
    row("ContainerDataEndsAfterBlindLevel", "TextDataEndsAfterBlindLevel",
        TTndString<char>::Format("%d", m_lastPlayedLevel));
    CTndVariant target;
    if (m_services.tournaments != nullptr && m_services.tournaments->GetTournament(m_targetTournament, target) &&
        TndRecord::UInt64Member(target, "time") > 0)
      row("ContainerDataPhase2Starts", "TextDataPhase2Starts", DateTime(TndRecord::UInt64Member(target, "time")));
    layout.SetVisible("ContainerDataBounty", false);
    return;
  }
  TTndString<char> bountyText = notAvailable;
  if (bounty) {
    const CTndVariant& record = Member(m_record, "bounty");
    bountyText.clear();
    if (IsMap(record) && record.HasKey("value")) bountyText = Money(Int64Of(record, "value"), 1);
    double progressive = 0;
    if (IsMap(record) &&
        TndRecord::ReadNumber(MemberPointer(record, "progressive"), progressive) == TndRecord::ENumberRead::FOUND &&
        1.0 - progressive > 0)
      bountyText +=
          TTndString<char>::Format(" (%d%%)", TndClampToInteger<int32_t>(std::floor((1.0 - progressive) * 100 + 0.5)));
  }
  row("ContainerDataBounty", "TextDataBountyValue", bountyText);
}

void CTalmirLobbyMttSpecific::FillTournamentData() {
  if (m_tournamentId == 0 || !IsMap(m_record) || m_record.Count() == 0 || m_layout == nullptr) return;
  const SMttSpecificLobbyLayout& layout = *m_layout;
  const CTndVariant& status = Member(m_record, "tournamentStatus");
  const TTndString<char>& statusText = TndRecord::Text(status);
  const bool ended = status.GetType() == CTndVariant::TYPE_STRING && statusText == "ENDED";
  const bool running = m_record.HasKey("tournamentStatus") && !(status.GetType() == CTndVariant::TYPE_STRING &&
                                                                (statusText == "ENDED" || statusText == "NOT_STARTED"));
  const int64_t now = Now();
  const bool bounty = m_record.HasKey("__tagBounty");
  const bool estimated =
      !ended && m_services.tournaments != nullptr && m_services.tournaments->IsMysteryProgressive(m_tournamentId);

  layout.SetText("TextRunningStatusLabel", m_texts[kStartTime]);
  layout.SetText("TextRunningStatusValue", DateTime(TndRecord::UInt64Member(m_record, "time")));
  TTndString<char> timeLabel;
  TTndString<char> timeValue;
  if (ended) {
    timeLabel = m_texts[kEnded];
    const uint64_t endedAt = TndRecord::UInt64Member(m_record, "tournamentEnded");
    if (endedAt != 0) timeValue = DateTime(endedAt);
  } else {
    FormatTimeText(m_record, timeLabel, timeValue);
  }
  layout.SetText("TextTimeStatusLabel", timeLabel);
  layout.SetText("TextTimeStatusValue", timeValue);
  const int64_t buyIn = Int64Of(m_record, "buyIn");
  layout.SetText("TextBuyInValue", buyIn != 0 ? Money(buyIn, 0) : m_texts[kFreeroll]);
  if (buyIn != 0 && m_record.HasKey("rake")) {
    const TTndString<char> fee = FeeText();
    if (!fee.empty()) {
      layout.SetText("TextBuyInWithRake", fee);
      layout.SetVisible("TextBuyInWithRake", true);
    } else {
      layout.SetVisible("TextBuyInWithRake", false);
    }
  }
  if (m_phase1 || m_phase2)
    layout.SetText(
        "TextPhaseSpecificAction",
        LocalizedConfig(MemberPointer(m_configuration, m_phase1 ? "langidOpenPhase2Lobby" : "langidShowPhase1s")));
  layout.SetVisible("ContainerPhaseSpecificAction", m_phase1 || m_phase2);
  const TTndString<char> prizePool = m_record.HasKey("prizePool") ? Money(Int64Of(m_record, "prizePool"), 1) : "";
  const int64_t totalBounty = Int64Of(m_record, "totalBountyPrizes");
  const TTndString<char> bountyText = m_record.HasKey("totalBountyPrizes") ? Money(totalBounty, 1) : Money(0, 0);
  const CTndVariant* bountyDefault = MemberPointer(m_configuration, "langIdBountyDefault");
  if (bounty)
    layout.SetText(
        "TextPrizePoolDetailed",
        TTndString<char>::Format(
            "(%s + %s %s)", prizePool.c_str(), bountyText.c_str(),
            LocalizedConfig(estimated ? MemberPointer(m_configuration, "langIdBountyEstimated") : bountyDefault)
                .c_str()));
  layout.SetVisible("TextPrizePoolDetailed", bounty);
  layout.SetText("TextPrizePool",
                 LocalizedConfig(MemberPointer(m_configuration,
                                               estimated ? "langIdPrizePoolEstimated" : "langIdPrizePoolDefault")));
  layout.SetText("TextDataBounty",
                 LocalizedConfig(estimated ? MemberPointer(m_configuration, "langIdBountyDataAverageStartingBounty")
                                           : bountyDefault));
  layout.SetText("TextPrizePoolValue", bounty ? Money(Int64Of(m_record, "prizePool") + totalBounty, 1) : prizePool);
  layout.SetText("TextDataSeats", TTndString<char>::Format("%d", Int32Of(m_record, "seats", 6)));
  FillDataRows(bounty);
  layout.SetText("TextDataLevelUpTime", LevelTimeText());
  layout.SetVisible("TextDataLevelUpTime", true);

  const bool hasLeft = m_record.HasKey("playersleft");
  if (hasLeft) {
    TTndString<char> rank = m_heroRank > 0 ? TTndString<char>::Format("%d/", m_heroRank) : "";
    rank += TTndString<char>::Format("%d", Int32Of(m_record, "playersleft"));
    if (m_record.HasKey("count")) rank += TTndString<char>::Format(" (%d)", Int32Of(m_record, "count"));
    layout.SetText("TextDataRank", rank);
  }
  layout.SetVisible("TextDataRank", hasLeft);
  const CTndVariant& rules = Member(m_record, "rebuyRules");
  const bool rebuyKey = IsMap(rules) && rules.HasKey("rebuys");
  const bool addonKey = IsMap(rules) && rules.HasKey("addon");
  if (rebuyKey) layout.SetText("TextDataRebuysDone", TTndString<char>::Format("%d", Int32Of(m_record, "rebuysTaken")));
  layout.SetVisible("TextDataRebuysDone", rebuyKey);
  const int32_t level = Int32Of(m_record, "level");
  if (level > 0) layout.SetText("TextDataCurrentLevel", TTndString<char>::Format("%d", level));
  layout.SetVisible("TextDataCurrentLevel", running && level > 0);
  if (addonKey) layout.SetText("TextDataAddonsDone", TTndString<char>::Format("%d", Int32Of(m_record, "addonsTaken")));
  layout.SetVisible("TextDataAddonsDone", addonKey);
  UpdateLevelCountdown();
  if (running) {
    TTndString<char> blinds;
    if (Int64Of(m_record, "sb") > 0) blinds += Chips(Int64Of(m_record, "sb"), 4) + "/";
    if (m_record.HasKey("bb")) blinds += Chips(Int64Of(m_record, "bb"), 4);
    if (Int64Of(m_record, "ante") > 0) blinds += " (" + Chips(Int64Of(m_record, "ante"), 4) + ")";
    layout.SetText("TextDataCurrentBlinds", blinds);
  }
  layout.SetVisible("TextDataCurrentBlinds", running);
  const bool payJump = running && m_record.HasKey("placesPaid") && hasLeft;
  if (payJump) layout.SetText("TextDataPayJump", PayJumpText());
  layout.SetVisible("TextDataPayJump", payJump);
  const int64_t nextBreak = Int64Of(m_record, "nextBreak");
  const bool breakShown = running && !ended && m_record.HasKey("nextBreak") && now < nextBreak;
  if (breakShown) {
    TTndString<char> duration;
    tndpokerlib::TndFormatHoursMinutes(TndClampToInteger<int32_t>(static_cast<double>(nextBreak - now)),
                                       m_texts[kHoursUnit], m_texts[kMinutesUnit], duration);
    layout.SetText("TextDataNextBreak", "<" + duration);
  }
  layout.SetVisible("TextDataNextBreak", breakShown);
  const int32_t tables = Int32Of(m_record, "tablecount");
  if (running && !ended && tables > 0) layout.SetText("TextDataTablesCount", TTndString<char>::Format("%d", tables));
  layout.SetVisible("TextDataTablesCount", running && !ended && tables > 0);
  const TndVariantVector& prizes = TndRecord::ListMember(m_record, "prizes");
  if (!prizes.empty() && prizes.front())
    layout.SetText("TextDataPrize", TndRecord::Text(Member(Member(*prizes.front(), "prize"), "description")));
  layout.SetVisible("TextDataPrize", !prizes.empty());
  // 64 bits: chips in play pass 2^31 in the large tournaments.
  const int64_t chipsInPlay = Int64Of(m_record, "chipsinplay");
  if (chipsInPlay > 0) layout.SetText("TextChipsInPlayValue", Chips(chipsInPlay, 1));
  layout.SetVisible("TextChipsInPlayValue", chipsInPlay > 0);
  for (const auto& [text, key] : {std::pair{"TextDataStackMax", "maxstack"}, std::pair{"TextDataStackAvg", "avgstack"},
                                  std::pair{"TextDataStackMin", "minstack"}}) {
    const int64_t stack = Int64Of(m_record, key);
    if (stack > 0) layout.SetText(text, Chips(tndpokerlib::TndRoundUpToHundreds(stack), 1));
    layout.SetVisible(text, stack > 0);
  }
  layout.SetVisible("PlayersHeaderColumnBounty", bounty);
  layout.SetVisible("PlayersHeaderColumnProjection", !ended);
  if (libvint::CDisplayObject* chips = layout.Object("PlayersHeaderColumnChips"))
    if (libvint::CLayoutParams* params = chips->GetLayoutParams()) {
      params->m_weight = ended ? 1.0f : 0.0f;
      params->m_changed = true;
    }
  layout.SetVisible("PlayersHeaderColumnLevel", estimated);
  if (libvint::CTextField* header = layout.Text("PlayersHeaderColumnChipsText"))
    header->SetLangIdText(ended ? "tournamentDetails.payout" : "tournamentDetails.chips");
}

void CTalmirLobbyMttSpecific::UpdateRegistrationState() {
  if (m_tournamentId == 0 || !IsMap(m_record) || m_record.Count() == 0 || m_layout == nullptr) return;
  const int64_t now = Now();
  const bool hasStart = m_record.HasKey("time");
  const int64_t start = Int64Of(m_record, "time");
  const bool registered = m_record.HasKey("__registered");
  const bool eliminated = TndRecord::BoolMember(m_record, "__eliminated", false);
  bool windowOpen = false;
  if (!hasStart || now >= start) {
    windowOpen = m_record.HasKey("registrationCloses") && now < Int64Of(m_record, "registrationCloses");
  } else {
    windowOpen = m_record.HasKey("registrationOpens") && now >= Int64Of(m_record, "registrationOpens");
  }
  const bool jurisdictionFailed = m_services.selector.jurisdiction != nullptr &&
                                  m_services.selector.jurisdiction->GetBuyInRealityCheckState(0) == -1;
  const bool mayRegister =
      !m_phase2 && windowOpen && TndRecord::BoolMember(m_record, "entryAllowed", true) && !jurisdictionFailed;
  const bool mayUnregister =
      (!m_record.HasKey("unregistrationCloses") || now < Int64Of(m_record, "unregistrationCloses")) && !m_phase2 &&
      !eliminated;
  // Without a start time a registered player counts as before the start.
  const bool started = hasStart && now >= start;
  auto set = [&](const char* suffix, bool enabled, bool visible) {
    if (libvint::CDisplayObject* button = m_layout->Object(suffix)) {
      button->SetEnabled(enabled);
      button->SetVisible(visible);
    }
  };
  set("ButtonRegister", !registered && mayRegister, !registered);
  set("ButtonUnregister", registered && !started && mayUnregister, registered && !started);
  set("ButtonOpenTable", registered && started && !eliminated, registered && started);
}

void CTalmirLobbyMttSpecific::UpdateLevelCountdown() {
  libvint::CTextField* text = m_layout != nullptr ? m_layout->Text("TextDataNextBlinds") : nullptr;
  if (text == nullptr) return;
  const TTndString<char>& status = TndRecord::Text(Member(m_record, "tournamentStatus"));
  if (status == "ENDED" || status == "CANCELLED") {
    text->SetTimer(0, false);
    text->SetVisible(false);
    return;
  }
  auto blinds = [&](const CTndVariant& level, const CTndVariant& anteOf, const char* antePattern) {
    TTndString<char> value;
    if (level.HasKey("sb")) value += Chips(Int64Of(level, "sb"), 4) + "/";
    if (level.HasKey("bb")) value += Chips(Int64Of(level, "bb"), 4);
    if (Int64Of(anteOf, "ante") > 0)
      value += TTndString<char>::Format(antePattern, Chips(Int64Of(anteOf, "ante"), 4).c_str());
    return value;
  };
  const CTndVariant& next = Member(m_record, "nextLevel");
  if (IsMap(next) && TndRecord::UInt64Member(next, "time") != 0) {
    text->SetText(tndpokerlib::TndFormatTimeUntil(TndRecord::UInt64Member(next, "time")) + "\n" +
                  blinds(next, next, " (%s)"));
    text->SetVisible(true);
    return;
  }
  if (m_record.HasKey("levels")) {
    const TndVariantVector& levels = TndRecord::ListMember(m_record, "levels");
    if (levels.empty() || !levels.front()) {
      text->SetVisible(false);
      return;
    }
    text->SetText(blinds(*levels.front(), Member(*levels.front(), "profile"), "(%s)"));
    text->SetVisible(true);
    return;
  }
  text->SetText("");
  text->SetVisible(true);
}

void CTalmirLobbyMttSpecific::ClearFields() {
  if (m_blinds) {
    m_blinds->SetTournamentData(nullptr);
    m_blinds->NotifyDataSetChanged();
  }
  if (m_layout == nullptr) return;
  const SMttSpecificLobbyLayout& layout = *m_layout;
  static constexpr const char* kEmptied[] = {
      "TextTourName",           "TextGameType",           "TextStatusIconsRebuyAddon", "TextTourDescription",
      "TextRunningStatusLabel", "TextRunningStatusValue", "TextTimeStatusLabel",       "TextTimeStatusValue",
      "TextBuyInValue",         "TextPrizePool",          "TextPrizePoolValue",        "TextDataBounty",
      "TextDataSeats"};
  static constexpr const char* kHidden[] = {"ContainerVisitedToursView",
                                            "ButtonOpenInNewWindow",
                                            "ImageTexasGameType",
                                            "ImageOmahaGameType",
                                            "ImageBountyOption",
                                            "ImageBountyJPPKOOption",
                                            "StatusIconsContainerRebuyAddon",
                                            "StatusIconsEstimation",
                                            "ReadMoreLinkLayout",
                                            "ContainerPhaseSpecificAction",
                                            "TextBuyInWithRake",
                                            "TextPrizePoolDetailed",
                                            "ContainerDataStartingStack",
                                            "ContainerDataLateRegLevels",
                                            "ContainerDataPlayersMinMax",
                                            "ContainerDataRebuy",
                                            "ContainerDataAddon",
                                            "ContainerDataRebuyAddonLevels",
                                            "ContainerDataBounty",
                                            "ContainerDataEndsAfterBlindLevel",
                                            "ContainerDataPhase2Starts",
                                            "TextDataStartingStack",
                                            "TextDataLevelUpTime",
                                            "TextDataRank",
                                            "TextDataRebuysDone",
                                            "TextDataCurrentLevel",
                                            "TextDataAddonsDone",
                                            "TextDataCurrentBlinds",
                                            "TextDataPayJump",
                                            "TextDataNextBreak",
                                            "TextDataTablesCount",
                                            "TextDataPrize",
                                            "TextChipsInPlayValue",
                                            "TextDataStackMax",
                                            "TextDataStackAvg",
                                            "TextDataStackMin",
                                            "PlayersHeaderColumnBounty",
                                            "TextDataNextBlinds",
                                            "HeroPlayerStickRow"};
  for (const char* suffix : kEmptied) layout.SetText(suffix, "");
  for (const char* suffix : kHidden) layout.SetVisible(suffix, false);
  for (const char* suffix : {"ImageTwitchOption", "ImagePromoOption"}) {
    if (libvint::CDisplayObject* icon = layout.Object(suffix)) {
      icon->SetVisible(false);
      icon->SetTouchable(false);
    }
  }
  for (const char* suffix : {"ImageStatusFeature1", "ImageStatusFeature2"}) {
    if (libvint::CImage* image = layout.Image(suffix)) {
      image->SetTexture(nullptr);
      image->SetVisible(false);
    }
  }
  if (libvint::CDisplayObject* icons = layout.Object("StatusIconsContainer")) icons->SetTouchable(false);
  if (libvint::CDisplayObject* chips = layout.Object("PlayersHeaderColumnChips"))
    if (libvint::CLayoutParams* params = chips->GetLayoutParams()) {
      params->m_weight = 0.0f;
      params->m_changed = true;
    }
  layout.SetVisible("PlayersHeaderColumnProjection", true);
  if (libvint::CTextField* header = layout.Text("PlayersHeaderColumnChipsText"))
    header->SetLangIdText("tournamentDetails.chips");
  for (const char* suffix : {"ButtonRegister", "ButtonUnregister", "ButtonOpenTable"}) {
    if (libvint::CDisplayObject* button = layout.Object(suffix)) {
      button->SetEnabled(false);
      button->SetVisible(false);
    }
  }
  if (libvint::CDisplayObject* eyeColumn = layout.Object("TabPagePlayersHeaderColumnWithEye"))
    eyeColumn->SetTouchable(false);
  if (libvint::CDisplayObject* eye = layout.Object("TabPagePlayersEyeIcon")) {
    eye->SetSelected(false);
    eye->SetVisible(false);
  }
}
