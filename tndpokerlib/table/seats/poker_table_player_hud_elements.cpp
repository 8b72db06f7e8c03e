#include "tndpokerlib/table/seats/poker_table_player_hud_elements.h"

#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/hud_support.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kConsumed = 0;
constexpr int32_t kPassed = -1;
constexpr uint32_t kClick = 514;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;

struct SSharedPrefix {
  std::recursive_mutex mutex;
  TTndString<char> prefix;
};

SSharedPrefix& SharedPrefix() {
  static SSharedPrefix shared;
  return shared;
}

TTndString<char> TagPrefix() {
  SSharedPrefix& shared = SharedPrefix();
  const std::lock_guard lock(shared.mutex);
  return shared.prefix;
}

bool Same(const libvint::IDisplayObject* sender, const std::shared_ptr<libvint::CDisplayObject>& part) {
  return part && sender == part.get();
}

// The element of an array by orientation, the first when out of range.
const CTndVariant* ByOrientation(const CTndVariant* array, int32_t orientation) {
  if (array == nullptr || array->GetType() != CTndVariant::TYPE_VECTOR || array->Count() == 0) return nullptr;
  const auto& items = array->GetVector();
  const size_t index = orientation >= 1 && static_cast<size_t>(orientation - 1) < items.size()
                           ? static_cast<size_t>(orientation - 1)
                           : 0;
  return items[index].get();
}

}  // namespace

CTndPokerTablePlayerHUDElements::CTndPokerTablePlayerHUDElements(ITndPokerTable* table, int32_t seatIndex)
    : m_table(table), m_seatIndex(seatIndex) {
  TndQueryPokerService(kTableHUDServiceGuid, &m_hud);
}

CTndPokerTablePlayerHUDElements::~CTndPokerTablePlayerHUDElements() { DropHover(); }

void CTndPokerTablePlayerHUDElements::ResetSharedStateForTests() {
  SSharedPrefix& shared = SharedPrefix();
  const std::lock_guard lock(shared.mutex);
  shared.prefix.clear();
}

TTndString<char> CTndPokerTablePlayerHUDElements::FormatStat(float value) {
  // NaN fails the test and shows as no value.
  if (!(value >= 0.0f)) return "-";
  return TTndString<char>::Format("%lld", static_cast<long long>(TndHudTruncate(value)));
}

bool CTndPokerTablePlayerHUDElements::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                             const CTndVariant& definitions) {
  auto* placeholder = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (placeholder == nullptr || m_table == nullptr || m_hud == nullptr || m_seatIndex < 0) return false;
  if (placeholder->GetName().empty() || placeholder->GetStage() == nullptr) return false;
  const CTndVariant* configId = TndRecord::MemberPointer(placeholder->GetTag(), "configurationId");
  if (configId == nullptr || configId->GetType() != CTndVariant::TYPE_STRING) return false;
  m_definitions = definitions;
  const CTndVariant* config = TndRecord::MemberPointer(m_definitions, configId->GetStringRef().c_str());
  if (config == nullptr) return false;
  const CTndVariant* patterns = TndRecord::MemberPointer(*config, "childrenPatterns");
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_VECTOR || patterns->Count() == 0) return false;
  const CTndVariant* players = TndRecord::MemberPointer(*config, "playersConfig");
  if (players == nullptr) return false;
  m_name = placeholder->GetName();
  m_patterns = patterns;
  m_playersConfig = players;
  const int32_t delay = TndViewReadInt(TndRecord::MemberPointer(*config, "hoverInfoBoxDelay"), 0);
  m_hoverDelay = delay > 0 ? static_cast<uint64_t>(delay) : 0;
  const char* colorKeys[3] = {"colorVpip", "colorPfr", "color3bet"};
  for (int32_t i = 0; i < 3; ++i) TndViewReadColor(TndRecord::MemberPointer(*config, colorKeys[i]), m_colors[i]);
  {
    SSharedPrefix& shared = SharedPrefix();
    const std::lock_guard lock(shared.mutex);
    const CTndVariant* prefix = TndRecord::MemberPointer(*config, "prefixTagTexture");
    if (shared.prefix.empty() && prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING) {
      shared.prefix = prefix->GetStringRef();
    }
  }
  m_stage.Reset(placeholder->GetStage());
  placeholder->SetVisible(false);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerHUDElements::GetRootObject() {
  return m_current ? m_current->root : nullptr;
}

bool CTndPokerTablePlayerHUDElements::IsBlocked() const { return m_table->IsReplayer() || m_table->IsRailTable(); }

uint64_t CTndPokerTablePlayerHUDElements::TableId() const {
  const auto parameters = m_table->GetParameters();
  return parameters ? parameters->tableId : 0;
}

bool CTndPokerTablePlayerHUDElements::Show(bool show) {
  if (show == m_shown) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    CTndPokerDataTableState* model = m_table->GetDataTableState();
    CTndPokerTableDataPlayerState* seat =
        model == nullptr ? nullptr : model->GetPlayerState(static_cast<uint32_t>(m_seatIndex));
    if (seat == nullptr || seat->GetStatus() == 0) return false;
    if (!IsBlocked() && !m_hud->IsSubscribedToTable(TableId())) return false;
    const int32_t orientation = TndViewDeviceOrientation();
    const TTndString<char> count = TTndString<char>::Format("%u", model->GetSeatCount());
    const CTndVariant* layouts = TndRecord::MemberPointer(*m_playersConfig, count.c_str());
    m_seatLayouts = nullptr;
    if (layouts != nullptr && layouts->GetType() == CTndVariant::TYPE_VECTOR &&
        static_cast<size_t>(m_seatIndex) < layouts->Count()) {
      m_seatLayouts = layouts->GetVector()[static_cast<size_t>(m_seatIndex)].get();
    }
    if (m_seatLayouts == nullptr) return false;
    Build(lock.Stage(), orientation);
    ApplyLayout(orientation);
    Refresh();
  } else {
    m_seatLayouts = nullptr;
    // An open hover box stays open: the table hides it on its own messages.
    DropHover();
  }
  ShowRoot(show);
  m_shown = show;
  return true;
}

void CTndPokerTablePlayerHUDElements::ShowRoot(bool visible) {
  if (m_current != nullptr && m_current->root) m_current->root->SetVisible(visible);
}

void CTndPokerTablePlayerHUDElements::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  ShowRoot(false);
}

void CTndPokerTablePlayerHUDElements::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  Build(stage, orientation);
  ApplyLayout(orientation);
  Refresh();
  ShowRoot(true);
}

void CTndPokerTablePlayerHUDElements::Build(libvint::IStage* stage, int32_t orientation) {
  const CTndVariant* pattern = ByOrientation(m_patterns, orientation);
  std::unique_ptr<SHUDElementsParts>& record = m_partsByStage[stage];
  if (!record) record = std::make_unique<SHUDElementsParts>();
  m_current = record.get();
  if (record->root) return;
  record->root = TndViewFindOnStageShared(stage, m_name);
  if (!record->root || pattern == nullptr) return;
  TndHudFillPlaceholder(*record->root, TndRecord::MemberPointer(m_definitions, "defTableHUDElementsView"));
  SHUDElementsParts& parts = *record;
  const auto path = [&](const std::shared_ptr<libvint::CDisplayObject>& below, const CTndVariant* value) {
    return value && value->GetType() == CTndVariant::TYPE_STRING && !value->GetStringRef().empty()
               ? TndViewChildAt(below, value->GetStringRef())
               : nullptr;
  };
  const auto part = [&](const char* key) { return path(parts.root, TndRecord::MemberPointer(*pattern, key)); };
  parts.standardContainer = part("containerHUDStandard");
  parts.standardIndicator = part("imageStandardHUDIndicator");
  parts.standardBackground = part("imageStandardHUDBackground");
  parts.advancedContainer = part("containerHUDAdvanced");
  const CTndVariant* items = TndRecord::MemberPointer(*pattern, "itemsAdvancedHUD");
  const CTndVariant* textPath = TndRecord::MemberPointer(*pattern, "textAdvancedHudItem");
  if (items != nullptr && items->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& entry : items->GetVector()) {
      std::shared_ptr<libvint::CDisplayObject> item = path(parts.root, entry.get());
      std::shared_ptr<libvint::CTextField> text;
      if (item) text = std::dynamic_pointer_cast<libvint::CTextField>(path(item, textPath));
      if (item && parts.items.size() < 3) item->SetColor(m_colors[parts.items.size()]);
      parts.items.emplace_back(item, text);
    }
  }
  parts.notes = part("imageNotes");
  parts.edit = part("imageEdit");
  parts.tag = std::dynamic_pointer_cast<libvint::CImage>(part("imageTag"));
  // Definitions carry no touch flag: the parts the pointer works on take
  // presses and hovers from here.
  for (const auto& [item, text] : parts.items) {
    if (item) item->SetTouchable(true);
  }
  for (const std::shared_ptr<libvint::CDisplayObject>& object :
       {parts.standardContainer, parts.notes, parts.edit, std::shared_ptr<libvint::CDisplayObject>(parts.tag)}) {
    if (object) object->SetTouchable(true);
  }
}

void CTndPokerTablePlayerHUDElements::ApplyLayout(int32_t orientation) {
  if (m_seatLayouts == nullptr || m_current == nullptr) return;
  const CTndVariant* layout = ByOrientation(m_seatLayouts, orientation);
  if (layout == nullptr) return;
  const CTndVariant* override =
      m_table->AreAvatarsShown() ? nullptr : TndRecord::MemberPointer(*layout, "noAvatarMode");
  SHUDElementsParts& parts = *m_current;
  if (parts.root) {
    std::shared_ptr<ITndPokerTablePlayerContainer> seat;
    if (m_table->GetSeatView(m_seatIndex, seat) && seat) {
      if (auto seatRoot = TndViewObject(seat->GetRootObject())) {
        // The seat's margins, not its position: that comes with the next layout pass.
        const libvint::CLayoutParams* params = seatRoot->GetLayoutParams();
        TndViewMoveTo(*parts.root, params ? params->m_leftMargin : seatRoot->GetX(),
                      params ? params->m_topMargin : seatRoot->GetY());
      }
    }
  }
  const auto value = [&](const char* key) -> const CTndVariant* {
    if (override != nullptr) {
      if (const CTndVariant* found = TndRecord::MemberPointer(*override, key)) return found;
    }
    return TndRecord::MemberPointer(*layout, key);
  };
  const auto apply = [&](const std::shared_ptr<libvint::CDisplayObject>& object, const CTndVariant* record) {
    if (object && record != nullptr) TndViewApplyRecord(*object, *record);
  };
  const auto element = [](const CTndVariant* array, size_t index) -> const CTndVariant* {
    if (array == nullptr || array->GetType() != CTndVariant::TYPE_VECTOR || index >= array->Count()) return nullptr;
    return array->GetVector()[index].get();
  };
  apply(parts.root, value("container"));
  apply(parts.standardContainer, value("containerHUDStandard"));
  apply(parts.standardIndicator, value("imageStandardHUDIndicator"));
  apply(parts.standardBackground, value("imageStandardHUDBackground"));
  apply(parts.advancedContainer, value("containerHUDAdvanced"));
  const CTndVariant* items = value("itemsHUDAdvanced");
  const CTndVariant* texts = value("itemsTextsHUDAdvanced");
  for (size_t i = 0; i < parts.items.size(); ++i) {
    apply(parts.items[i].first, element(items, i));
    apply(parts.items[i].second, element(texts, i));
  }
  apply(parts.notes, value("imageNote"));
  apply(parts.edit, value("imageEdit"));
  apply(parts.tag, value("imageTag"));
}

void CTndPokerTablePlayerHUDElements::Refresh() {
  if (m_current == nullptr || m_hud == nullptr) return;
  SHUDElementsParts& parts = *m_current;
  const bool blocked = IsBlocked();
  const int32_t mode = blocked ? 0 : m_hud->GetUIMode();
  CTndPokerDataTableState* model = m_table->GetDataTableState();
  CTndPokerTableDataPlayerState* seat =
      model == nullptr ? nullptr : model->GetPlayerState(static_cast<uint32_t>(m_seatIndex));
  const TTndString<char> alias = seat ? seat->GetName() : TTndString<char>();
  const bool hero = seat != nullptr && seat->IsHero();
  SHUDPlayerStats stats;
  // A blocked table never asks for statistics.
  const bool found = !blocked && m_hud->GetPlayerStats(TableId(), alias, false, stats);
  if (found) {
    if (parts.standardIndicator) parts.standardIndicator->SetColor(m_hud->GetProfileTagColor(stats.profileTag));
    const float values[3] = {stats.vpip, stats.pfr, stats.threeBet};
    for (size_t i = 0; i < parts.items.size() && i < 3; ++i) SetStatText(parts.items[i].second.get(), values[i]);
  }
  if (parts.standardContainer) parts.standardContainer->SetVisible(found && mode == 1);
  if (parts.advancedContainer) parts.advancedContainer->SetVisible(found && mode == 2);
  TTndString<char> note;
  int32_t tag = -1;
  const bool noted = m_hud->GetPlayerNote(alias, true, note, tag);
  const TTndString<char> prefix = TagPrefix();
  if (noted && tag > 0 && !prefix.empty() && parts.tag) {
    parts.tag->SetTextureByName(TTndString<char>::Format("%s%d", prefix.c_str(), tag));
  }
  const bool known = found || blocked;
  if (parts.notes) {
    const bool visible = known && !note.empty() && !hero;
    parts.notes->SetVisible(visible);
    if (visible) {
      if (libvint::IStage* stage = m_stage.Get()) stage->AddTimerObject(parts.notes);
      parts.notes->SetTooltip(note);
    } else {
      if (libvint::IStage* stage = m_stage.Get()) stage->RemoveTimerObject(parts.notes.get());
      parts.notes->SetTooltip("");
    }
  }
  if (parts.tag) parts.tag->SetVisible(known && tag >= 1 && !hero);
  if (parts.edit) {
    parts.edit->SetVisible(!m_table->AreAvatarsShown() && mode == 0 && known && tag <= 0 && note.empty() && !hero);
  }
}

void CTndPokerTablePlayerHUDElements::SetStatText(libvint::CTextField* text, float value) {
  if (text != nullptr) text->SetText(FormatStat(value));
}

int32_t CTndPokerTablePlayerHUDElements::ItemIndexOf(const libvint::IDisplayObject* sender) const {
  if (m_current == nullptr || sender == nullptr) return -1;
  for (size_t i = 0; i < m_current->items.size(); ++i) {
    if (Same(sender, m_current->items[i].first)) return static_cast<int32_t>(i);
  }
  return -1;
}

void CTndPokerTablePlayerHUDElements::Post(uint32_t id, const CTndVariant& data) {
  if (m_current != nullptr && m_current->root) m_current->root->PostMessage(id, data);
}

libvint::IJuggler* CTndPokerTablePlayerHUDElements::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return TndViewJuggler(stage.get());
}

void CTndPokerTablePlayerHUDElements::DropHover() {
  // The juggler holds delayed calls weakly: letting go cancels the call.
  m_pendingHover.reset();
}

void CTndPokerTablePlayerHUDElements::StartHoverDelay(int32_t index) {
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) return;
  DropHover();
  // The call fires on the render thread and may outlive the seat: it holds
  // the HUD weakly and does nothing once it is gone.
  std::weak_ptr<CTndPokerTablePlayerHUDElements> weak = weak_from_this();
  m_pendingHover = juggler->DelayCall(
      [weak](const CTndVariant& argument) {
        const auto self = weak.lock();
        if (!self) return;
        const CTndSharedStageLock lock(self->m_stage);
        if (lock.Gone()) return;
        self->m_pendingHover.reset();
        self->ShowHoverInfo(static_cast<uint64_t>(argument.ToInt32()));
      },
      static_cast<int64_t>(m_hoverDelay), CTndVariant(index));
}

void CTndPokerTablePlayerHUDElements::ShowHoverInfo(uint64_t statIndex) {
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (m_current == nullptr || stage == nullptr) return;
  const bool inRange = statIndex < m_current->items.size() && m_current->items[statIndex].first;
  const std::shared_ptr<libvint::CDisplayObject> anchor =
      inRange ? m_current->items[statIndex].first : m_current->advancedContainer;
  if (!anchor) return;
  libvint::SRect bounds;
  anchor->GetBounds(nullptr, bounds);
  const auto size = stage->GetStageSize();
  CTndVariant payload;
  payload.SetKey("show", true);
  payload.SetKey("normalizedX", TndHudFraction((bounds.left + bounds.right) / 2, size.width));
  payload.SetKey("normalizedY", TndHudFraction(bounds.top, size.height));
  if (inRange && m_current->items[statIndex].second) {
    payload.SetKey("value", m_current->items[statIndex].second->GetText());
  }
  payload.SetKey("statIdx", static_cast<int32_t>(statIndex));
  payload.SetKey("clientSeatIdx", m_seatIndex);
  Post(VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER, payload);
}

void CTndPokerTablePlayerHUDElements::HideHoverInfo() {
  CTndVariant payload;
  payload.SetKey("show", false);
  Post(VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER, payload);
}

int32_t CTndPokerTablePlayerHUDElements::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                   const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_HUD_STATS_UPDATED) {
    if (TndHudReadTableId(data) != TableId() || TableId() == 0) return kPassed;
    if (!m_shown) {
      Show(true);
      return kPassed;
    }
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return kPassed;
    Refresh();
    return kPassed;
  }
  if (!m_shown || m_current == nullptr) return kPassed;
  SHUDElementsParts& parts = *m_current;
  switch (id) {
    case kClick: {
      CTndVariant payload;
      payload.SetKey("idxPlayer", m_seatIndex);
      if (Same(sender, parts.edit) || Same(sender, parts.notes) ||
          (parts.tag && sender == static_cast<libvint::IDisplayObject*>(parts.tag.get()))) {
        payload.SetKey("showNotes", true);
        const bool tagIcon = parts.tag && sender == static_cast<libvint::IDisplayObject*>(parts.tag.get());
        if (TndHudIsDesktop() && !tagIcon) payload.SetKey("focusNotesEditor", true);
      } else if (Same(sender, parts.standardContainer) || Same(sender, parts.advancedContainer)) {
        payload.SetKey("showNotes", IsBlocked());
      } else if (ItemIndexOf(sender) < 0) {
        return kPassed;
      }
      Post(VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP, payload);
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      DropHover();
      return kConsumed;
    }
    case kMouseEnter: {
      const int32_t index = ItemIndexOf(sender);
      if (index < 0) return kPassed;
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      StartHoverDelay(index);
      return kConsumed;
    }
    case kMouseLeave: {
      if (ItemIndexOf(sender) < 0) return kPassed;
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      DropHover();
      HideHoverInfo();
      return kConsumed;
    }
    case VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED: {
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      ApplyLayout(TndViewDeviceOrientation());
      Refresh();
      return kPassed;
    }
    case VRM_TNDPOKERLIB_HUD_MODE_CHANGED: {
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      Refresh();
      return kPassed;
    }
    case VRM_TNDPOKERLIB_HUD_NOTES_UPDATED: {
      CTndPokerDataTableState* model = m_table->GetDataTableState();
      CTndPokerTableDataPlayerState* seat =
          model == nullptr ? nullptr : model->GetPlayerState(static_cast<uint32_t>(m_seatIndex));
      if (seat == nullptr || !TndHudAliasListed(data, seat->GetName())) return kPassed;
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return kPassed;
      Refresh();
      return kPassed;
    }
    default:
      return kPassed;
  }
}

}  // namespace tndpokerlib
