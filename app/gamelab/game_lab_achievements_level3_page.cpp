#include "app/gamelab/game_lab_achievements_level3_page.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/circle_progress_bar.h"

using libvint::CDisplayObject;
using tndpokerlib::CCircleProgressBar;

namespace {

template <class T, class TRead>
void ReadList(const CTndVariant& record, const char* key, std::vector<T>& values, TRead read) {
  const CTndVariant* list = TndRecord::MemberPointer(record, key);
  if (list == nullptr) return;
  values.clear();
  for (const TndVariantPtr& entry : TndRecord::Elements(*list)) values.push_back(entry ? read(*entry) : T{});
}

}  // namespace

bool CGameLabAchievementsLevel3Page::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return true;
  ReadList(configuration, "channelTypesShowOrder", m_showOrder, [](const CTndVariant& v) { return v.ToInt32(); });
  ReadList(configuration, "serverDataIndexesChannelsTypes", m_serverIndexes,
           [](const CTndVariant& v) { return v.ToUInt32(); });
  ReadList(configuration, "channelTypesColorCodes", m_colours, [](const CTndVariant& v) { return v.ToUInt32(); });
  if (const CTndVariant* prefix = TndRecord::MemberPointer(configuration, "channelTypeLangIdPrefix"))
    m_langIdPrefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  m_gapDegrees = TndRecord::FloatMember(configuration, "overallValuesSectorGapInDegrees", m_gapDegrees);
  return true;
}

int32_t CGameLabAchievementsLevel3Page::ServerIndexAt(size_t position) const {
  if (position >= m_showOrder.size()) return -1;
  const int32_t type = m_showOrder[position];
  if (type < 0 || static_cast<size_t>(type) >= m_serverIndexes.size()) return -1;
  const uint32_t index = m_serverIndexes[static_cast<size_t>(type)];
  return index > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int32_t>(index);
}

void CGameLabAchievementsLevel3Page::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.containersYours = PatternChildren(&root, patterns, "containersYourChannelsPlayed");
  r.marksYours = PatternChildren(&root, patterns, "checkboxesYourChannelsPlayed");
  r.textsYours = TypedPatternChildren<libvint::CTextField>(&root, patterns, "textsTypeYourChannelsPlayed");
  r.containersOverall = PatternChildren(&root, patterns, "containersOverallChannelsPlayed");
  r.legendMarks = PatternChildren(&root, patterns, "checkboxesOverallChannelsPlayed");
  r.sectors = TypedPatternChildren<CCircleProgressBar>(&root, patterns, "progressOverallChannelsPlayed");
  r.textsOverall = TypedPatternChildren<libvint::CTextField>(&root, patterns, "textsTypeOverallChannelsPlayed");
  ShowShownPositions(r.containersYours);
  ShowShownPositions(r.containersOverall);
  SetTypeLangIds(r.textsYours);
  SetTypeLangIds(r.textsOverall);
  for (size_t i = 0; i < r.legendMarks.size(); ++i) ColourByType(r.legendMarks[i], i);
  for (size_t i = 0; i < r.sectors.size(); ++i) {
    ColourByType(r.sectors[i], i);
    ShowObject(r.sectors[i], false);
  }
}

void CGameLabAchievementsLevel3Page::ShowShownPositions(const std::vector<CDisplayObject*>& containers) const {
  for (size_t i = 0; i < containers.size(); ++i) ShowObject(containers[i], i < m_showOrder.size());
}

void CGameLabAchievementsLevel3Page::ColourByType(CDisplayObject* object, size_t position) const {
  if (object == nullptr || position >= m_showOrder.size()) return;
  const int32_t type = m_showOrder[position];
  if (type < 0 || static_cast<size_t>(type) >= m_colours.size()) return;
  object->SetColor(m_colours[static_cast<size_t>(type)]);
}

// Language ids rather than texts, so that the names follow a language change.
void CGameLabAchievementsLevel3Page::SetTypeLangIds(const std::vector<libvint::CTextField*>& texts) const {
  for (size_t i = 0; i < texts.size() && i < m_showOrder.size(); ++i) {
    if (texts[i] != nullptr)
      texts[i]->SetLangIdText(TTndString<char>::Format("%s%d", m_langIdPrefix.c_str(), m_showOrder[i]));
  }
}

void CGameLabAchievementsLevel3Page::ReadData(const CTndVariant& data) {
  m_shares = FractionList(data, "channelsPlayed");
  m_played = FlagList(data, "yourChannelsPlayed");
}

void CGameLabAchievementsLevel3Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  for (size_t i = 0; i < m_showOrder.size() && i < r.containersYours.size(); ++i) {
    if (r.containersYours[i] == nullptr || i >= r.marksYours.size() || r.marksYours[i] == nullptr) continue;
    const int32_t s = ServerIndexAt(i);
    r.marksYours[i]->SetVisible(s >= 0 && static_cast<size_t>(s) < m_played.size() && m_played[s]);
  }
  float angle = m_gapDegrees / 2.0f;
  for (size_t i = 0; i < m_showOrder.size() && i < r.sectors.size(); ++i) {
    if (r.sectors[i] == nullptr) continue;
    const int32_t s = ServerIndexAt(i);
    const float share = s >= 0 && static_cast<size_t>(s) < m_shares.size() ? m_shares[s] : 0.0f;
    angle = PlaceRingSector(*r.sectors[i], share, m_gapDegrees, angle);
  }
}
