#include "app/selectors/lobby_games_selector_games_list_data_provider.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

libvint::CDisplayObject* Child(libvint::CDisplayObject* view, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(view, path).get());
}

libvint::ITextField* TextOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField))
                           : nullptr;
}

std::vector<int64_t> PathOf(const CTndVariant& value) {
  std::vector<int64_t> path;
  if (value.GetType() == CTndVariant::TYPE_STRING)
    tndpokerlib::TndParseSlashSeparatedIntegers(value.GetStringRef(), path);
  return path;
}

}  // namespace

CLobbyGamesSelectorGamesListDataProvider::CLobbyGamesSelectorGamesListDataProvider() = default;
CLobbyGamesSelectorGamesListDataProvider::~CLobbyGamesSelectorGamesListDataProvider() = default;

libvint::CDisplayObjectsCreator* CLobbyGamesSelectorGamesListDataProvider::Creator() const {
  return m_creatorOverride != nullptr ? m_creatorOverride : GetCreator();
}

int32_t CLobbyGamesSelectorGamesListDataProvider::GetCount() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_rowCount;
}

TndVariantPtr CLobbyGamesSelectorGamesListDataProvider::RowAt(int32_t position) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (position < 0 || position >= m_rowCount || static_cast<size_t>(position) >= m_rows.size()) return nullptr;
  return m_rows[static_cast<size_t>(position)];
}

CTndVariant CLobbyGamesSelectorGamesListDataProvider::GetItem(int32_t position) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  TndVariantPtr row = RowAt(position);
  return row ? *row : CTndVariant();
}

int32_t CLobbyGamesSelectorGamesListDataProvider::IdOf(const TndVariantPtr& row) {
  if (!row || !IsMap(*row)) return -1;
  const CTndVariant* id = MemberPointer(*row, "id");
  if (id == nullptr || !TndRecord::IsConvertible(*id)) return -1;
  return id->ToInt32();
}

int32_t CLobbyGamesSelectorGamesListDataProvider::GetItemId(int32_t position) { return IdOf(RowAt(position)); }

int32_t CLobbyGamesSelectorGamesListDataProvider::FindItemIdPosition(int32_t itemId) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_ids.Find(itemId);
}

int32_t CLobbyGamesSelectorGamesListDataProvider::FindIndexById(int32_t id) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  const int32_t indexed = m_ids.Find(id);
  if (indexed != kPositionUnknown) return indexed;
  // Several rows carry the id: the first.
  for (int32_t i = 0; i < m_rowCount; ++i)
    if (GetItemId(i) == id) return i;
  return -1;
}

void CLobbyGamesSelectorGamesListDataProvider::SetRows(std::vector<TndVariantPtr> rows) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_rows.swap(rows);
  m_rowCount = static_cast<int32_t>(m_rows.size());
  m_ids.Rebuild(m_rowCount, [this](int32_t position) { return IdOf(m_rows[static_cast<size_t>(position)]); });
}

void CLobbyGamesSelectorGamesListDataProvider::ReadPatterns(const CTndVariant& record, __SChildPatterns__& out) {
  auto read = [&](const char* key, std::vector<int64_t>& into) {
    if (const CTndVariant* value = MemberPointer(record, key)) {
      into = PathOf(*value);
      out.configured = true;
    }
  };
  read("textGameName", out.gameName);
  read("textPlayers", out.players);
  read("image", out.image);
  if (const CTndVariant* aux = MemberPointer(record, "auxImages")) {
    for (const TndVariantPtr& element : Elements(*aux))
      if (element && element->GetType() == CTndVariant::TYPE_STRING) out.auxImages.push_back(PathOf(*element));
    out.configured = true;
  }
  read("highlight", out.highlight);
}

bool CLobbyGamesSelectorGamesListDataProvider::Init(const CTndVariant& config, const TTndString<char>& name) {
  if (!IsMap(config) || name.empty()) return false;
  const CTndVariant* section = MemberPointer(config, (name + "DataProviderConfig").c_str());
  if (section == nullptr) return false;
  const CTndVariant& colors = Member(*section, "colors");
  if (const CTndVariant* normal = MemberPointer(colors, "itemNormal"))
    m_normalColor = m_selectedColor = TndRecord::UInt32(*normal, m_normalColor);
  if (const CTndVariant* selected = MemberPointer(colors, "itemSelected"))
    m_selectedColor = TndRecord::UInt32(*selected, m_selectedColor);
  m_childPatterns.assign(2, __SChildPatterns__());
  const CTndVariant& patterns = Member(*section, "childrenPatterns");
  if (const CTndVariant* portrait = MemberPointer(patterns, "portrait")) ReadPatterns(*portrait, m_childPatterns[0]);
  if (const CTndVariant* landscape = MemberPointer(patterns, "landscape")) ReadPatterns(*landscape, m_childPatterns[1]);
  OnDataProviderConfig(*section);
  const CTndVariant* landscape = MemberPointer(config, (name + "DataProviderItemLandscape").c_str());
  if (landscape == nullptr || !IsMap(*landscape) || landscape->Count() == 0) return false;
  m_landscapeItem = *landscape;
  if (const CTndVariant* portrait = MemberPointer(config, (name + "DataProviderItemPortrait").c_str()))
    m_portraitItem = *portrait;
  m_orientation = m_initialOrientation;
  return true;
}

bool CLobbyGamesSelectorGamesListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

bool CLobbyGamesSelectorGamesListDataProvider::GetItemHighlightColor(int32_t, uint32_t&) { return false; }
void CLobbyGamesSelectorGamesListDataProvider::OnDataProviderConfig(const CTndVariant&) {}
void CLobbyGamesSelectorGamesListDataProvider::OnAuxImageShown(int32_t, libvint::CDisplayObject*) {}

std::shared_ptr<libvint::CDisplayObject> CLobbyGamesSelectorGamesListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  libvint::CDisplayObjectsCreator* creator = Creator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) {
    const CTndVariant& definition = m_orientation == 2 ? m_landscapeItem : m_portraitItem;
    if (IsMap(definition) && definition.Count() > 0) view = creator->CreateFromDefinition(definition);
  }
  if (!view) return nullptr;
  const __SChildPatterns__ none;
  const __SChildPatterns__& patterns = m_childPatterns.size() == 2 ? m_childPatterns[m_orientation == 2 ? 1 : 0] : none;
  // Taken under the lock: the rows may be swapped by a rebuild meanwhile.
  const TndVariantPtr shared = RowAt(position);
  const CTndVariant row = shared ? *shared : CTndVariant();
  const bool selected = view->IsSelected();
  const uint32_t color = selected ? m_selectedColor : m_normalColor;

  if (libvint::ITextField* name = TextOf(Child(view.get(), patterns.gameName))) {
    const CTndVariant& value = Member(row, "gameName");
    name->SetText(value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>());
    name->SetTextColor(color);
  }
  if (libvint::ITextField* players = TextOf(Child(view.get(), patterns.players))) {
    const CTndVariant* value = MemberPointer(row, "players");
    players->SetText(value == nullptr ? TTndString<char>() : value->ToString());
    players->SetTextColor(color);
  }
  if (libvint::CDisplayObject* image = Child(view.get(), patterns.image)) image->SetColor(color);
  for (size_t i = 0; i < patterns.auxImages.size(); ++i) {
    libvint::CDisplayObject* aux = Child(view.get(), patterns.auxImages[i]);
    if (aux == nullptr) continue;
    const CTndVariant* flag =
        MemberPointer(row, TTndString<char>::Format("showAuxImage%d", static_cast<int>(i)).c_str());
    if (flag != nullptr && flag->ToBool()) {
      aux->SetColor(color);
      aux->SetVisible(true);
      OnAuxImageShown(static_cast<int32_t>(i), aux);
    } else {
      aux->SetVisible(false);
    }
  }
  if (libvint::CDisplayObject* highlight = Child(view.get(), patterns.highlight)) {
    if (selected) {
      uint32_t highlightColor = 0;
      if (GetItemHighlightColor(position, highlightColor)) highlight->SetColor(highlightColor);
    }
    highlight->SetVisible(selected);
  }
  return view;
}
