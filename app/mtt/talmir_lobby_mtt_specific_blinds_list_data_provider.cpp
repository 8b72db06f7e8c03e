#include "app/mtt/talmir_lobby_mtt_specific_blinds_list_data_provider.h"

#include <algorithm>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kChildKeys[] = {"textLevelNo", "textBlinds", "textAnte", "textMinutes"};

bool IsFilledRecord(const CTndVariant* value) { return value != nullptr && IsMap(*value) && value->Count() > 0; }

libvint::CTextField* TextAt(libvint::CDisplayObject& row, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(&row, path).get());
}

}  // namespace

CTalmirLobbyMttSpecificBlindsListDataProvider::CTalmirLobbyMttSpecificBlindsListDataProvider(
    const tndpokerlib::CTndPokerCurrencyFormatter* formatter, libvint::CLangLocalizer* localizer)
    : m_formatter(formatter), m_localizer(localizer) {}

bool CTalmirLobbyMttSpecificBlindsListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                                   const TTndString<char>& prefix) {
  if (!IsMap(definitions) || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "Config").c_str());
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (config == nullptr || !IsFilledRecord(landscape)) return false;
  const std::lock_guard lock(m_mutex);
  m_landscapeItem = *landscape;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  // The desktop has no portrait layout of its own.
  m_portraitItem = IsFilledRecord(portrait) ? *portrait : *landscape;
  const CTndVariant* filler = MemberPointer(definitions, (prefix + "EmptyItemLandscape").c_str());
  m_landscapeFiller = filler != nullptr ? *filler : CTndVariant();
  filler = MemberPointer(definitions, (prefix + "EmptyItemPortrait").c_str());
  m_portraitFiller = filler != nullptr ? *filler : CTndVariant();
  const CTndVariant& patterns = Member(*config, "childrenPatterns");
  const char* orientations[] = {"portrait", "landscape"};
  for (size_t side = 0; side < m_paths.size(); ++side) {
    const CTndVariant* paths = MemberPointer(patterns, orientations[side]);
    if (paths == nullptr) continue;
    for (size_t child = 0; child < kChildCount; ++child) {
      const std::vector<int64_t> path =
          tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::Text(Member(*paths, kChildKeys[child])));
      if (!path.empty()) m_paths[side][child] = path;
    }
  }
  const CTndVariant& colors = Member(*config, "colors");
  if (const CTndVariant* color = MemberPointer(colors, "itemDefault")) {
    m_defaultColor = TndRecord::UInt32(*color);
    m_selectedColor = m_defaultColor;
  }
  if (const CTndVariant* color = MemberPointer(colors, "itemSelected")) m_selectedColor = TndRecord::UInt32(*color);
  return true;
}

bool CTalmirLobbyMttSpecificBlindsListDataProvider::SetOrientation(int32_t orientation) {
  const std::lock_guard lock(m_mutex);
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  return true;
}

void CTalmirLobbyMttSpecificBlindsListDataProvider::SetTournamentData(const CTndVariant* record) {
  const std::lock_guard lock(m_mutex);
  m_hasLevels = false;
  m_levels = CTndVariant();
  m_exceptions = CTndVariant();
  m_firstPlayedLevel = 1;
  if (record == nullptr) return;
  const CTndVariant* levels = MemberPointer(*record, "levels");
  if (levels == nullptr || !IsArray(*levels)) return;
  m_hasLevels = true;
  m_levels.DeepCopyFrom(*levels);
  int64_t first = 1;
  // Signed: a server's 0 or negative level would index before the first level.
  if (TndRecord::ReadNumberMember(*record, "firstPlayedLevel", first) == TndRecord::ENumberRead::FOUND)
    m_firstPlayedLevel = std::max<int64_t>(first, 1);
  if (const CTndVariant* exceptions = MemberPointer(*record, "levelExceptions"); exceptions != nullptr)
    m_exceptions.DeepCopyFrom(*exceptions);
}

int32_t CTalmirLobbyMttSpecificBlindsListDataProvider::GetHighlightedRow() const {
  const std::lock_guard lock(m_mutex);
  return m_highlightedRow;
}

void CTalmirLobbyMttSpecificBlindsListDataProvider::SetHighlightedRow(int32_t row) {
  const std::lock_guard lock(m_mutex);
  m_highlightedRow = row;
}

void CTalmirLobbyMttSpecificBlindsListDataProvider::SetLevelLength(int32_t length) {
  const std::lock_guard lock(m_mutex);
  m_levelLength = length;
}

void CTalmirLobbyMttSpecificBlindsListDataProvider::SetLevelLengthInSeconds(bool seconds) {
  const std::lock_guard lock(m_mutex);
  m_lengthsInSeconds = seconds;
}

int64_t CTalmirLobbyMttSpecificBlindsListDataProvider::GetFirstPlayedLevel() const {
  const std::lock_guard lock(m_mutex);
  return m_firstPlayedLevel;
}

bool CTalmirLobbyMttSpecificBlindsListDataProvider::HasFiller() const {
  if (m_orientation == 2) return IsMap(m_landscapeFiller);
  return m_orientation == 1 && IsMap(m_portraitFiller);
}

int32_t CTalmirLobbyMttSpecificBlindsListDataProvider::CountLocked() const {
  if (!m_hasLevels) return 0;
  const int64_t rows = static_cast<int64_t>(m_levels.Count()) - m_firstPlayedLevel + 1;
  if (rows <= 0) return 0;
  const int64_t count = HasFiller() ? rows + 1 : rows;
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

int32_t CTalmirLobbyMttSpecificBlindsListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return CountLocked();
}

int32_t CTalmirLobbyMttSpecificBlindsListDataProvider::GetViewTypeCount() {
  const std::lock_guard lock(m_mutex);
  return HasFiller() ? 2 : 1;
}

int32_t CTalmirLobbyMttSpecificBlindsListDataProvider::GetItemViewType(int32_t position) {
  const std::lock_guard lock(m_mutex);
  const int32_t count = CountLocked();
  return count > 0 && HasFiller() && position + 1 == count ? 1 : 0;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyMttSpecificBlindsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (creator == nullptr || position < 0 || position >= CountLocked()) return nullptr;
  const bool filler = HasFiller() && position + 1 == CountLocked();
  const bool landscape = m_orientation == 2;
  std::shared_ptr<libvint::CDisplayObject> row = reuse;
  if (!row) {
    const CTndVariant& definition =
        filler ? (landscape ? m_landscapeFiller : m_portraitFiller) : (landscape ? m_landscapeItem : m_portraitItem);
    row = creator->CreateFromDefinition(definition);
  }
  if (!row || filler) return row;
  FillRow(*row, position);
  return row;
}

TTndString<char> CTalmirLobbyMttSpecificBlindsListDataProvider::Chips(int64_t amount) const {
  return m_formatter != nullptr ? m_formatter->FormatCredits(amount, 4)
                                : TTndString<char>::Format("%lld", static_cast<long long>(amount));
}

void CTalmirLobbyMttSpecificBlindsListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) const {
  const int64_t levelNumber = m_firstPlayedLevel + position;
  const CTndVariant& level = TndRecord::Element(m_levels, static_cast<size_t>(levelNumber - 1));
  const TPaths& paths = m_paths[m_orientation == 2 ? 1 : 0];
  const uint32_t color = position == m_highlightedRow ? m_selectedColor : m_defaultColor;
  if (libvint::CTextField* text = TextAt(row, paths[kLevelNo])) {
    text->SetText(TTndString<char>::Format("%lld", static_cast<long long>(levelNumber)));
    text->SetColor(color);
  }
  if (libvint::CTextField* text = TextAt(row, paths[kBlinds])) {
    const bool blinds = IsMap(level) && level.HasKey("sb");
    if (blinds) {
      const TTndString<char> big =
          level.HasKey("bb") ? Chips(TndRecord::Int64Member(level, "bb")) : TTndString<char>(" -");
      text->SetText(Chips(TndRecord::Int64Member(level, "sb")) + "/" + big);
      text->SetColor(color);
    }
    text->SetVisible(blinds);
  }
  if (libvint::CTextField* text = TextAt(row, paths[kAnte])) {
    const int64_t ante = TndRecord::Int64Member(Member(level, "profile"), "ante");
    if (ante >= 1) {
      text->SetText(Chips(ante));
      text->SetColor(color);
    }
    text->SetVisible(ante >= 1);
  }
  if (libvint::CTextField* text = TextAt(row, paths[kMinutes])) {
    int32_t length = m_levelLength;
    // By level number, so that a later phase's rows keep their own exceptions.
    for (const TndVariantPtr& exception : TndRecord::Elements(m_exceptions)) {
      if (!exception || !IsArray(*exception) || exception->Count() == 0) continue;
      int64_t applies = 0;
      if (TndRecord::ReadNumber(&TndRecord::Element(*exception, 0), applies) != TndRecord::ENumberRead::FOUND ||
          applies != levelNumber)
        continue;
      int32_t given = 0;
      if (TndRecord::ReadNumber(&TndRecord::Element(*exception, 1), given) == TndRecord::ENumberRead::FOUND)
        length = given;
      break;
    }
    TTndString<char> minutes;
    tndpokerlib::TndFormatLevelLength(minutes, static_cast<uint32_t>(length), m_lengthsInSeconds, m_localizer);
    text->SetText(minutes);
    text->SetColor(color);
  }
}
