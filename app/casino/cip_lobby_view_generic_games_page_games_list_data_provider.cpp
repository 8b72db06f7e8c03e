#include "app/casino/cip_lobby_view_generic_games_page_games_list_data_provider.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/casino/cip_address.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

// A short location cannot name a server and a folder.
constexpr size_t kMinLocationLength = 10;

bool IsNonEmptyMap(const CTndVariant& value) { return IsMap(value) && value.Count() > 0; }

std::vector<int64_t> PathOf(const CTndVariant& patterns, const char* key) {
  const CTndVariant& value = Member(patterns, key);
  return value.GetType() == CTndVariant::TYPE_STRING ? tndpokerlib::TndParseSlashSeparatedIntegers(Text(value))
                                                     : std::vector<int64_t>();
}

// [portrait, landscape]; 0 when absent.
int64_t CountOf(const CTndVariant& config, const char* key, size_t orientationIndex) {
  const CTndVariant& value = Member(config, key);
  if (!IsArray(value) || value.Count() <= orientationIndex) return 0;
  const CTndVariant& element = TndRecord::Element(value, orientationIndex);
  return TndRecord::IsConvertible(element) ? element.ToInt64() : 0;
}

template <class TObject>
std::shared_ptr<TObject> Find(libvint::CDisplayObject& root, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return std::dynamic_pointer_cast<TObject>(libvint::TndGetChildByIndices(&root, path));
}

}  // namespace

CCIPLobbyViewGenericGamesPageGamesListDataProvider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(
    CCIPGameIconLoader::SContext icons)
    : m_iconContext(std::move(icons)) {}

bool CCIPLobbyViewGenericGamesPageGamesListDataProvider::LoadConfiguration(const CTndVariant& definition,
                                                                           const TTndString<char>& prefix) {
  if (!IsNonEmptyMap(definition)) return false;
  const CTndVariant& config = Member(definition, (prefix + "DataProviderConfig").c_str());
  if (!IsMap(config)) return false;
  TTndString<char> location =
      m_locationOverride.empty() ? Text(Member(config, "assetsLocationPath")) : m_locationOverride;
  if (!location.empty() && location.back() != '/') location += "/";
  // Icon files are fetched from it: only a web address.
  if (location.size() < kMinLocationLength || !tndpokerlib::TndIsSafeHttpAddress(location)) return false;
  m_firstRowLandscape = Member(definition, (prefix + "FirstRowItemLandscape").c_str());
  m_rowLandscape = Member(definition, (prefix + "ItemLandscape").c_str());
  if (!IsNonEmptyMap(m_firstRowLandscape) || !IsNonEmptyMap(m_rowLandscape)) return false;
  // The desktop has no portrait form; one given is kept.
  m_firstRowPortrait = Member(definition, (prefix + "FirstRowItemPortrait").c_str());
  m_rowPortrait = Member(definition, (prefix + "ItemPortrait").c_str());
  const CTndVariant& patterns = Member(config, "childrenPatterns");
  const char* names[] = {"portrait", "landscape"};
  for (size_t index = 0; index < 2; ++index) {
    SLayoutConfig& layout = m_configs[index];
    const CTndVariant& paths = Member(patterns, names[index]);
    layout.iconPath = PathOf(paths, "iconGame");
    layout.namePath = PathOf(paths, "textGameName");
    layout.newLabelPath = PathOf(paths, "iconNewLabel");
    layout.freeSpinsContainerPath = PathOf(paths, "containerFreeSpins");
    layout.freeSpinsTextPath = PathOf(paths, "textFreeSpinsCount");
    layout.firstRowCells.clear();
    for (const TndVariantPtr& cell : TndRecord::ListMember(paths, "firstRowItems")) {
      layout.firstRowCells.push_back(cell ? tndpokerlib::TndParseSlashSeparatedIntegers(Text(*cell))
                                          : std::vector<int64_t>());
    }
    layout.itemsInFirstRow = CountOf(config, "itemsInFirstRow", index);
    layout.itemsInNormalRow = CountOf(config, "itemsInNormalRow", index);
    layout.minRowsToIncludeEmptyRow = CountOf(config, "minRowsToIncludeEmptyRow", index);
  }
  // The row count divides by these.
  const SLayoutConfig& landscape = m_configs[1];
  if (landscape.itemsInFirstRow < 1 || landscape.itemsInNormalRow < 1) return false;
  m_icons = CCIPGameIconLoader::Create(m_iconContext, location);
  return m_icons != nullptr;
}

bool CCIPLobbyViewGenericGamesPageGamesListDataProvider::SetOrientation(int32_t orientation) {
  const std::lock_guard lock(m_mutex);
  // A portrait form is used only when it is whole.
  const SLayoutConfig& portrait = m_configs[0];
  const bool portraitUsable = IsNonEmptyMap(m_firstRowPortrait) && IsNonEmptyMap(m_rowPortrait) &&
                              portrait.itemsInFirstRow >= 1 && portrait.itemsInNormalRow >= 1;
  const int32_t used = orientation == kPortrait && portraitUsable ? kPortrait : kLandscape;
  const bool changed = m_orientation != used;
  m_orientation = used;
  return changed;
}

const CCIPLobbyViewGenericGamesPageGamesListDataProvider::SLayoutConfig&
CCIPLobbyViewGenericGamesPageGamesListDataProvider::GetLayoutConfig(int32_t orientation) const {
  return m_configs[orientation == kPortrait ? 0 : 1];
}

void CCIPLobbyViewGenericGamesPageGamesListDataProvider::SetGames(std::vector<tndpokerlib::SCIPGameInfo> games) {
  const std::lock_guard lock(m_mutex);
  m_games = std::move(games);
}

void CCIPLobbyViewGenericGamesPageGamesListDataProvider::ReleaseIconRequests() {
  if (m_icons) m_icons->ReleaseIconRequests();
}

int32_t CCIPLobbyViewGenericGamesPageGamesListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  const SLayoutConfig& config = Current();
  const int64_t games = static_cast<int64_t>(m_games.size());
  if (games == 0 || config.itemsInFirstRow < 1 || config.itemsInNormalRow < 1) return 0;
  if (games <= config.itemsInFirstRow) return 1;
  const int64_t rest = games - config.itemsInFirstRow;
  return static_cast<int32_t>(1 + (rest + config.itemsInNormalRow - 1) / config.itemsInNormalRow);
}

std::shared_ptr<libvint::CDisplayObject> CCIPLobbyViewGenericGamesPageGamesListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  if (position < 0 || position >= GetCount()) return nullptr;
  const std::lock_guard lock(m_mutex);
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) {
    libvint::CDisplayObjectsCreator* creator = GetCreator();
    if (creator == nullptr) return nullptr;
    const bool portrait = m_orientation == kPortrait;
    view = creator->CreateFromDefinition(position == 0 ? (portrait ? m_firstRowPortrait : m_firstRowLandscape)
                                                       : (portrait ? m_rowPortrait : m_rowLandscape));
    if (!view) return nullptr;
  }
  const SLayoutConfig& config = Current();
  const int64_t cells = position == 0 ? config.itemsInFirstRow : config.itemsInNormalRow;
  const int64_t first = position == 0 ? 0 : config.itemsInFirstRow + (position - 1) * config.itemsInNormalRow;
  for (int64_t k = 0; k < cells; ++k) {
    std::shared_ptr<libvint::CDisplayObject> cell;
    if (position == 0) {
      if (static_cast<size_t>(k) < config.firstRowCells.size()) {
        cell = Find<libvint::CDisplayObject>(*view, config.firstRowCells[static_cast<size_t>(k)]);
      }
    } else if (k < view->GetNumChildren()) {
      cell = std::dynamic_pointer_cast<libvint::CDisplayObject>(view->GetChildAt(static_cast<int32_t>(k)));
    }
    if (!cell) continue;
    const int64_t game = first + k;
    if (game < static_cast<int64_t>(m_games.size())) {
      FillCell(*cell, config, static_cast<size_t>(game));
    } else {
      ClearCell(*cell, config);
    }
  }
  return view;
}

void CCIPLobbyViewGenericGamesPageGamesListDataProvider::FillCell(libvint::CDisplayObject& cell,
                                                                  const SLayoutConfig& config, size_t game) {
  const tndpokerlib::SCIPGameInfo& info = m_games[game];
  if (const auto name = Find<libvint::CTextField>(cell, config.namePath)) name->SetText(info.fullName);
  // The category's first game shows its home icon.
  const bool category = game != 0;
  if (const auto icon = Find<libvint::CImage>(cell, config.iconPath))
    m_icons->LoadGameIcon(info.gameId, category, icon);
  if (const auto label = Find<libvint::CImage>(cell, config.newLabelPath)) {
    if (info.isNew) {
      m_icons->LoadGameIcon(CCIPGameIconLoader::kNewLabelName, category, label);
    } else {
      m_icons->DetachImage(label.get());
      label->SetTexture(nullptr);
    }
  }
  if (const auto spins = Find<libvint::CDisplayObject>(cell, config.freeSpinsContainerPath)) {
    spins->SetVisible(info.freeSpins != 0);
  }
  if (const auto count = Find<libvint::CTextField>(cell, config.freeSpinsTextPath); count && info.freeSpins != 0) {
    count->SetText(TTndString<char>::Format("%d", info.freeSpins));
  }
  cell.SetTag(CTndVariant(static_cast<int32_t>(game)));
  cell.SetVisible(true);
}

void CCIPLobbyViewGenericGamesPageGamesListDataProvider::ClearCell(libvint::CDisplayObject& cell,
                                                                   const SLayoutConfig& config) {
  for (const auto* path : {&config.iconPath, &config.newLabelPath}) {
    if (const auto image = Find<libvint::CImage>(cell, *path)) {
      m_icons->DetachImage(image.get());
      image->SetTexture(nullptr);
    }
  }
  cell.SetTag(CTndVariant());
  cell.SetVisible(false);
}
