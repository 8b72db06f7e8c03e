#include "tndpokerlib/promotions/providers/daily_specials_nudges.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/random_seed_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/time_zone_info.h"
#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"
#include "tndpokerlib/services/content_path.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int32_t kMaxEventId = 32767;
constexpr int32_t kTournament = 1;
constexpr size_t kMinDefFilenameLength = 11;
// Minute counts of the file are held to about 4000 years either way, so that
// no time computed from them overflows.
constexpr int64_t kMaxMinutes = int64_t{1} << 31;

int64_t ClampMinutes(int64_t minutes) { return std::clamp(minutes, -kMaxMinutes, kMaxMinutes); }

int64_t DayStartOf(int64_t seconds) { return seconds - ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay; }

bool Flag(const CTndVariant& entry, const char* key, bool fallback) {
  const CTndVariant* value = MemberPointer(entry, key);
  return value != nullptr ? value->ToBool() : fallback;
}

// "start" as a signed number of minutes; a text is read base 10.
bool StartMinutes(const CTndVariant& entry, int64_t& minutes) {
  const CTndVariant* start = MemberPointer(entry, "start");
  if (start == nullptr) return false;
  if (start->GetType() == CTndVariant::TYPE_STRING) {
    minutes = ClampMinutes(std::strtoll(start->GetStringRef().c_str(), nullptr, 10));
    return true;
  }
  minutes = ClampMinutes(start->ToInt64());
  return true;
}

CDailySpecialsNudges::TRandom SeededRandom() {
  auto engine = std::make_shared<std::mt19937_64>(CTndRandomSeedProvider::GetInstance()->NextSeed());
  return [engine](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n)(*engine); };
}

// A positive number of a click key, else 0.
int32_t ClickId(const CTndVariant& entry, const char* key) {
  const CTndVariant* value = MemberPointer(entry, key);
  if (value == nullptr || !(value->IsNumber() || value->GetType() == CTndVariant::TYPE_STRING)) return 0;
  const int32_t id = value->ToInt32();
  return id >= 1 ? id : 0;
}

}  // namespace

CDailySpecialsNudges::CDailySpecialsNudges(SSettings settings) : m_settings(std::move(settings)) {}

bool CDailySpecialsNudges::Load(const CTndVariant& entry) {
  const TTndString<char> name = Text(Member(entry, "nudgesScheduleDefFilename"));
  if (name.size() < kMinDefFilenameLength) return false;
  TTndString<char> extension = Text(Member(entry, "nudgesScheduleBinaryDefFileExtension"));
  if (extension.empty()) extension = ".bin";
  if (extension[0] != '.') extension = "." + extension;
  TTndString<char> path;
  // Refuses (and logs) names outside the application's content and "..".
  if (!TndResolveContentPath(name + extension, path)) return false;
  CTndObject definition;
  try {
    tnddefparser::CTndDefinitionParser2 parser(path);
    if (!parser.LoadBinary(definition)) return false;
  } catch (const tnddefparser::CTndDefParserException&) {
    libvint::TndEngineLog(TTndString<char>::Format("[CDailySpecialsNudges::Load] %s: not loaded", path.c_str()));
    return false;
  }
  const CTndVariant* keyName = MemberPointer(entry, "nudgesScheduleKeyName");
  const TTndString<char> key = keyName != nullptr ? Text(*keyName) : "defDailySpecialsPromoNudgesSchedule";
  const CTndVariant* schedule = MemberPointer(definition, key.c_str());
  if (schedule == nullptr) return false;
  SetSchedule(*schedule);
  return true;
}

void CDailySpecialsNudges::SetSchedule(const CTndVariant& schedule) {
  m_schedule.DeepCopyFrom(schedule);
  m_hasSchedule = IsMap(m_schedule);
}

int32_t CDailySpecialsNudges::MakeKey(int32_t eventId, int32_t index) {
  if (eventId < 1 || eventId > kMaxEventId) return 0;
  return static_cast<int32_t>((static_cast<uint32_t>(eventId) << 16) | (static_cast<uint32_t>(index) & 0xFFFF));
}

void CDailySpecialsNudges::SplitKey(int32_t key, int32_t& eventId, int32_t& index) {
  index = key & 0xFFFF;
  eventId = static_cast<int32_t>(static_cast<uint32_t>(key) >> 16);
}

TTndString<char> CDailySpecialsNudges::TodayKey() const {
  return TTndString<char>::Format("%" PRId32, static_cast<int32_t>(DayStartOf(Now())));
}

std::vector<int32_t> CDailySpecialsNudges::ShownToday() const {
  std::vector<int32_t> shown;
  CTndVariant setting;
  if (m_settings.userSettings == nullptr || !m_settings.userSettings->GetValue(kShownSetting, setting)) return shown;
  for (const TndVariantPtr& key : Elements(Member(setting, TodayKey().c_str())))
    if (key != nullptr) shown.push_back(key->ToInt32());
  return shown;
}

const CTndVariant* CDailySpecialsNudges::Entry(int32_t key) const {
  if (!m_hasSchedule || key <= 0) return nullptr;
  int32_t eventId = 0;
  int32_t index = 0;
  SplitKey(key, eventId, index);
  const CTndVariant* schedule =
      MemberPointerAt(m_schedule, {TTndString<char>::Format("%d", eventId).c_str(), "schedule"});
  if (schedule == nullptr || schedule->GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
  const TndVariantVector& entries = schedule->GetVector();
  if (index >= static_cast<int32_t>(entries.size()) || entries[static_cast<size_t>(index)] == nullptr) return nullptr;
  const CTndVariant* entry = entries[static_cast<size_t>(index)].get();
  return IsMap(*entry) ? entry : nullptr;
}

int64_t CDailySpecialsNudges::ReferenceTime(const CTndVariant& entry, const SEvent& event, int64_t startOffset,
                                            bool& fromGames) const {
  fromGames = true;
  if (event.tableType != kTournament) return static_cast<int64_t>(event.start) + startOffset;
  if (m_settings.tournaments != nullptr) {
    CTndVariant filter;
    CTndVariant tags;
    tags.SetType(CTndVariant::TYPE_VECTOR);
    for (const TTndString<char>& tag : event.gameTags) tags.PushBack(tag);
    filter.SetKey("tags", std::move(tags));
    std::vector<CTndVariant> found;
    m_settings.tournaments->GetTournaments(filter, &found);
    std::stable_sort(found.begin(), found.end(), [](const CTndVariant& a, const CTndVariant& b) {
      return Member(a, "time").ToUInt64() < Member(b, "time").ToUInt64();
    });
    for (const CTndVariant& tournament : found) {
      const uint64_t time = Member(tournament, "time").ToUInt64();
      if (tournament.HasKey("time") && time >= event.start && time <= event.end)
        return static_cast<int64_t>(time) + startOffset;
    }
  }
  const CTndVariant* defaultStart = MemberPointer(entry, "defaultStartTimeMTT");
  if (defaultStart == nullptr) return 0;
  uint32_t minutes = 0;
  TndReadUInt32(*defaultStart, minutes);
  int64_t minutesSeconds = static_cast<int64_t>(minutes) * 60;
  if (const CTndVariant* zone = MemberPointer(entry, "defaultStartTimeMTTTimeZone")) {
    int offsetMinutes = 0;
    TTndString<char> abbreviation;
    if (TndGetTimeZoneInfoAt(Text(*zone), static_cast<uint64_t>(event.dayStart), offsetMinutes, abbreviation))
      minutesSeconds -= static_cast<int64_t>(offsetMinutes) * 60;
  }
  fromGames = false;
  return event.dayStart + minutesSeconds + startOffset;
}

bool CDailySpecialsNudges::DueTime(const CTndVariant& entry, const SEvent& event, int64_t reference,
                                   int64_t startOffset, int64_t now, int64_t sessionLength, int64_t tzOffsetSeconds,
                                   const TRandom& random, int64_t& due) const {
  const int32_t interval =
      MemberPointer(entry, "startInterval") != nullptr ? Member(entry, "startInterval").ToInt32() : 0;
  if (!Flag(entry, "scheduleBySessionTime", false)) {
    due = reference;
    if (interval <= 0) return true;
    const int64_t width = static_cast<int64_t>(interval) * 60;
    const int64_t late = reference <= now && now < reference + width ? reference + width - now : 0;
    due = reference + late + static_cast<int64_t>(random(static_cast<uint64_t>(width - late)));
    return true;
  }
  const CTndVariant* minSession = MemberPointer(entry, "minSessionTime");
  if (minSession == nullptr) return false;
  int64_t length = static_cast<int64_t>(std::min<uint64_t>(minSession->ToUInt64(), kMaxMinutes)) * 60;
  if (length == 0 || sessionLength >= length) return false;
  if (interval > 0) length += static_cast<int64_t>(random(static_cast<uint64_t>(interval))) * 60;
  due = now + length - sessionLength;
  if (due > event.dayEnd || (startOffset == 0 && due >= static_cast<int64_t>(event.start)) || due < reference)
    return false;
  int64_t bound = 0;
  if (Flag(entry, "startDayUpToEndUserTZ", false))
    bound = DayStartOf(reference) + kSecondsPerDay - 1 - tzOffsetSeconds;
  else if (Flag(entry, "startDayUpToEnd", false))
    bound = DayStartOf(reference) + kSecondsPerDay - 1;
  return bound >= due;
}

bool CDailySpecialsNudges::FindNext(const std::vector<SEvent>& days, int32_t& key, int64_t& dueTime) {
  if (!m_hasSchedule) return false;
  const int64_t now = Now();
  const int64_t sessionLength = now - (m_settings.loginTime ? m_settings.loginTime() : now);
  const TRandom random = m_settings.random ? m_settings.random : SeededRandom();
  const std::vector<int32_t> shown = ShownToday();
  int64_t tzOffsetSeconds = 0;
  CTndVariant offset;
  if (m_settings.userSettings != nullptr && m_settings.userSettings->GetValue("timeZoneOffset", offset))
    tzOffsetSeconds = static_cast<int64_t>(offset.ToUInt64()) * 60;
  int32_t best = 0;
  int64_t bestTime = std::numeric_limits<int64_t>::max();
  for (const SEvent& event : days) {
    if (event.id <= 0) continue;
    const CTndVariant* schedule =
        MemberPointerAt(m_schedule, {TTndString<char>::Format("%d", event.id).c_str(), "schedule"});
    if (schedule == nullptr || schedule->GetType() != CTndVariant::TYPE_VECTOR) continue;
    const TndVariantVector& entries = schedule->GetVector();
    for (size_t i = 0; i < entries.size(); ++i) {
      const int32_t candidate = MakeKey(event.id, static_cast<int32_t>(i));
      if (candidate <= 0 || entries[i] == nullptr || !IsMap(*entries[i])) continue;
      const CTndVariant& entry = *entries[i];
      if (Flag(entry, "showOnce", true) && std::find(shown.begin(), shown.end(), candidate) != shown.end()) continue;
      int64_t startMinutes = 0;
      if (!StartMinutes(entry, startMinutes)) continue;
      const int64_t startOffset = startMinutes * 60;
      if (event.tableType == kTournament && event.gameTags.empty()) continue;
      bool fromGames = true;
      const int64_t reference = ReferenceTime(entry, event, startOffset, fromGames);
      int64_t due = 0;
      if (!DueTime(entry, event, reference, startOffset, now, sessionLength, tzOffsetSeconds, random, due)) continue;
      if (due <= now) continue;
      if (const CTndVariant* filter = MemberPointer(entry, "customFilter");
          filter != nullptr && m_settings.matcher != nullptr) {
        const int32_t result = m_settings.matcher->EvaluateCustomFilter(
            filter->ToInt32(), MemberPointer(entry, "customFilterParams"), event);
        if (result == CDailySpecialsGameMatcher::kFilterFailed) continue;
        if (result == CDailySpecialsGameMatcher::kFilterNoTournament && !(event.tableType == kTournament && !fromGames))
          continue;
      }
      if (due < bestTime) {
        best = candidate;
        bestTime = due;
      }
    }
  }
  if (best == 0) return false;
  key = best;
  dueTime = bestTime;
  return true;
}

bool CDailySpecialsNudges::ShouldShow(int32_t key, const SEvent* event) const {
  const CTndVariant* entry = Entry(key);
  if (entry == nullptr) return false;
  const int64_t now = Now();
  if (const CTndVariant* minSession = MemberPointer(*entry, "minSessionTime")) {
    const int64_t sessionLength = now - (m_settings.loginTime ? m_settings.loginTime() : now);
    return sessionLength + 1 >= static_cast<int64_t>(std::min<uint64_t>(minSession->ToUInt64(), kMaxMinutes)) * 60;
  }
  const CTndVariant* filter = MemberPointer(*entry, "customFilter");
  if (event == nullptr || filter == nullptr || m_settings.matcher == nullptr) return true;
  int32_t result =
      m_settings.matcher->EvaluateCustomFilter(filter->ToInt32(), MemberPointer(*entry, "customFilterParams"), *event);
  if (result == CDailySpecialsGameMatcher::kFilterNoTournament && event->tableType == kTournament &&
      entry->HasKey("defaultStartTimeMTT"))
    result = CDailySpecialsGameMatcher::kFilterPassed;
  return result == CDailySpecialsGameMatcher::kFilterPassed;
}

TTndString<char> CDailySpecialsNudges::EventIconFor(int32_t key) const {
  const CTndVariant* entry = Entry(key);
  if (entry == nullptr || !Text(Member(*entry, "icon")).empty()) return TTndString<char>();
  int32_t eventId = 0;
  int32_t index = 0;
  SplitKey(key, eventId, index);
  return Text(Member(Member(m_schedule, TTndString<char>::Format("%d", eventId).c_str()), "icon"));
}

bool CDailySpecialsNudges::Build(int32_t key, const SEvent* event, CTndVariant& nudge) const {
  const CTndVariant* entry = Entry(key);
  if (entry == nullptr) return false;
  int32_t eventId = 0;
  int32_t index = 0;
  SplitKey(key, eventId, index);
  nudge = CTndVariant();
  CTndVariant id;
  id.SetInt64(m_settings.nextUniqueId ? m_settings.nextUniqueId() : 0);
  nudge.SetKey("id", std::move(id));
  TTndString<char> icon = Text(Member(*entry, "icon"));
  if (icon.empty()) icon = Text(Member(Member(m_schedule, TTndString<char>::Format("%d", eventId).c_str()), "icon"));
  if (!icon.empty()) nudge.SetKey("textureId", icon);
  if (const CTndVariant* langId = MemberPointer(*entry, "textLangId")) {
    const TTndString<char> text = m_settings.localize ? m_settings.localize(Text(*langId)) : TTndString<char>();
    nudge.SetKey("text", FormatText(text, event));
  } else if (const CTndVariant* text = MemberPointer(*entry, "text")) {
    nudge.SetKey("text", FormatText(Text(*text), event));
  }
  int32_t clickId = ClickId(*entry, "clickMsgId");
  const bool post = clickId == 0 && ClickId(*entry, "clickPostMsgId") != 0;
  if (post) clickId = ClickId(*entry, "clickPostMsgId");
  if (clickId != 0) {
    nudge.SetKey("clickMsgId", clickId);
    if (post) nudge.SetKey("postMessage", true);
    const CTndVariant* param = MemberPointer(*entry, "clickMsgParam");
    if (param != nullptr && IsMap(*param)) {
      CTndVariant copy;
      copy.DeepCopyFrom(*param);
      nudge.SetKey("clickMsgParam", std::move(copy));
    } else if (param != nullptr && param->GetType() == CTndVariant::TYPE_STRING) {
      const std::string definition =
          std::string(TTndString<char>::Format("<eventId>: %d;\n", eventId).c_str()) + param->GetStringRef().c_str();
      try {
        tnddefparser::CTndDefinitionParser2 parser(definition.c_str(), static_cast<int>(definition.size()));
        CTndVariant parsed;
        parsed.SetType(CTndVariant::TYPE_MAP, true);
        // Root content: the template line and the entry's members.
        parser.ParseContent(parsed, 0);
        if (parsed.Count() > 0) nudge.SetKey("clickMsgParam", std::move(parsed));
      } catch (const tnddefparser::CTndDefParserException&) {
      }
    }
  } else if (!Flag(*entry, "noDefaultClickAction", false) && m_settings.gameLink) {
    uint32_t messageId = 0;
    CTndVariant payload;
    if (m_settings.gameLink(event, messageId, payload)) {
      nudge.SetKey("clickMsgId", static_cast<int32_t>(messageId));
      nudge.SetKey("clickMsgParam", std::move(payload));
    }
  }
  if (const CTndVariant* deeplink = MemberPointer(*entry, "deeplinkId")) {
    CTndVariant copy;
    copy.DeepCopyFrom(*deeplink);
    nudge.SetKey("deeplinkId", std::move(copy));
  }
  return true;
}

void CDailySpecialsNudges::RecordShown(int32_t key) {
  if (m_settings.userSettings == nullptr) return;
  std::vector<int32_t> shown = ShownToday();
  if (std::find(shown.begin(), shown.end(), key) != shown.end()) return;
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t each : shown) list.PushBack(each);
  list.PushBack(key);
  CTndVariant setting;
  setting.SetKey(TodayKey().c_str(), std::move(list));
  m_settings.userSettings->SetValue(kShownSetting, setting);
}

TTndString<char> CDailySpecialsNudges::FormatText(const TTndString<char>& text, const SEvent* event) const {
  if (event == nullptr) return text;
  int32_t offsetMinutes = 0;
  TTndString<char> abbreviation;
  if (m_settings.userZone) m_settings.userZone(offsetMinutes, abbreviation);
  const int64_t local = std::max<int64_t>(static_cast<int64_t>(event->start) + offsetMinutes * 60, 0);
  const std::time_t time = static_cast<std::time_t>(local);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char clock[16] = {};
  std::strftime(clock, sizeof(clock), "%H:%M", &utc);
  const std::string argument = std::string(clock) + "\xC2\xA0" + abbreviation.c_str();
  return TTndString<char>::FormatIndexedArgs(text.c_str(), argument.c_str());
}

}  // namespace tndpokerlib
