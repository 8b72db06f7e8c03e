#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"

#include <cstring>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

TTndString<char> LowerAscii(TTndString<char> text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool HoldsNumber(const CTndVariant& array, int32_t number) {
  for (const TndVariantPtr& element : Elements(array))
    if (element != nullptr && element->ToInt32() == number) return true;
  return false;
}

int32_t MissionKindOf(const TTndString<char>& name) {
  if (name == "monthlyMission") return 0;
  if (name == "newPlayerMission") return 1;
  return -1;
}

}  // namespace

bool CTndPokerDBServerNotificationHelperTable::Configure(const CTndObject& configuration) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (IsMap(m_iconsMapping)) return false;
  if (auto* missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid)) m_missions = missions;
  CTndVariant section;
  if (!configuration.Get("serverNotificationsVariables", section)) return false;
  if (section.HasKey("serverNotificationsIconsMapping"))
    m_iconsMapping = Member(section, "serverNotificationsIconsMapping");
  if (section.HasKey("serverNotificationsClickActions_lobby"))
    m_lobbyActions = Elements(Member(section, "serverNotificationsClickActions_lobby"));
  if (section.HasKey("serverNotificationsClickActions_table"))
    m_tableActions = Elements(Member(section, "serverNotificationsClickActions_table"));
  if (section.HasKey("serverNotificationsFilterActive"))
    m_filterActive = Member(section, "serverNotificationsFilterActive").ToBool();
  if (section.HasKey("serverNotificationsFilterAllowedSubjectIds")) {
    m_allowedSubjects.clear();
    for (const TndVariantPtr& id : Elements(Member(section, "serverNotificationsFilterAllowedSubjectIds")))
      if (id != nullptr) m_allowedSubjects.insert(id->ToInt32());
  }
  return true;
}

TTndString<char> CTndPokerDBServerNotificationHelperTable::GetIcon(int32_t subjectId,
                                                                   const std::vector<CTndVariant>& placeholders) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant& entry = Member(m_iconsMapping, TTndString<char>::Format("%d", subjectId).c_str());
  if (entry.HasKey("icon")) return Text(Member(entry, "icon"));
  if (!entry.HasKey("iconPrefix")) return TTndString<char>();
  TTndString<char> icon = Text(Member(entry, "iconPrefix"));
  if (entry.HasKey("iconIndexInPH")) {
    const int32_t index = Member(entry, "iconIndexInPH").ToInt32();
    if (index >= 0 && static_cast<size_t>(index) < placeholders.size())
      icon += Text(placeholders[static_cast<size_t>(index)]);
  }
  return icon;
}

bool CTndPokerDBServerNotificationHelperTable::GetClickAction(int32_t subjectId, int32_t bodyId,
                                                              const TTndString<char>& tag,
                                                              const std::vector<CTndVariant>& placeholders,
                                                              const char* context, CTndVariant& out) {
  out.Clear();
  TndVariantVector rules;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    rules = context != nullptr && std::strcmp(context, "table") == 0 ? m_tableActions : m_lobbyActions;
  }
  // The missions table is asked without this table's lock.
  for (const TndVariantPtr& element : rules) {
    if (element == nullptr || !Matches(*element, subjectId, bodyId, tag, placeholders)) continue;
    const CTndVariant& rule = *element;
    if (rule.HasKey("postMsg")) {
      out.SetKey("postMsg", Member(rule, "postMsg").ToInt32());
    } else {
      out.SetKey("broadcastMsg", Member(rule, "broadcastMsg").ToInt32());
    }
    if (rule.HasKey("msgParams")) out.SetKey("msgParams", Member(rule, "msgParams"));
    return true;
  }
  return false;
}

bool CTndPokerDBServerNotificationHelperTable::IsSubjectAllowed(int32_t subjectId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_filterActive || m_allowedSubjects.count(subjectId) > 0;
}

bool CTndPokerDBServerNotificationHelperTable::Matches(const CTndVariant& rule, int32_t subjectId, int32_t bodyId,
                                                       const TTndString<char>& tag,
                                                       const std::vector<CTndVariant>& placeholders) {
  if (!IsMap(rule) || (!rule.HasKey("postMsg") && !rule.HasKey("broadcastMsg"))) return false;
  if (rule.HasKey("subjectIds")) {
    if (HoldsNumber(Member(rule, "subjectIds"), subjectId)) return true;
  } else if (rule.HasKey("setMissionBodyIds")) {
    if (MissionPhaseMatches(Member(rule, "setMissionBodyIds"), bodyId)) return true;
  }
  const CTndVariant& tags = Member(rule, "tags");
  if (!IsArray(tags) || !TndRecord::ArrayHoldsText(tags, tag)) return false;
  if (placeholders.empty() || !rule.HasKey("phSubString")) return true;
  const TTndString<char> wanted = LowerAscii(Text(Member(rule, "phSubString")));
  return LowerAscii(Text(placeholders.front())).find(wanted) != TTndString<char>::npos;
}

bool CTndPokerDBServerNotificationHelperTable::MissionPhaseMatches(const CTndVariant& kinds, int32_t bodyId) {
  ITndPokerDBMissionsTable* missions = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    missions = m_missions;
  }
  if (missions == nullptr) return false;
  for (const TndVariantPtr& kind : Elements(kinds)) {
    const int32_t missionKind = MissionKindOf(kind ? Text(*kind) : TTndString<char>());
    if (missionKind < 0) continue;
    TndMissionRecordPtr mission = missions->FindMission(missionKind);
    if (mission == nullptr) continue;
    // The phases' own numbers, whatever they start from.
    for (int32_t phaseNumber : mission->GetPhaseNumbers()) {
      CTndPokerMissionRecord::SMissionPhase phase;
      if (mission->GetPhase(phaseNumber, phase) && phase.phaseId == bodyId) return true;
    }
  }
  return false;
}

}  // namespace tndpokerlib
