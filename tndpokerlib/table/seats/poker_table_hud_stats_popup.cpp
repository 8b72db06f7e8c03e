#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/table/seats/poker_table_hud_stats_popup.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/hud_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kConsumed = 0;
constexpr int32_t kPassed = -1;
constexpr uint32_t kClick = 514;
constexpr uint32_t kFocusLost = 2311;
constexpr int32_t kMatchParent = -1;

// The statistics, in the order of the popup's rows: the record's field, the
// standard value text (empty when the standard view has none), and the
// advanced row's name stem ("TextAdv" stem "Value", "ProgressAdv" stem).
struct SStatRowName {
  float SHUDPlayerStats::*field;
  const char* standardValue;
  const char* stem;
};
constexpr SStatRowName kRows[] = {
    {&SHUDPlayerStats::vpip, "TextVPIPValue", "VPIP"},
    {&SHUDPlayerStats::al, "TextAFValue", "AF"},
    {&SHUDPlayerStats::pfr, "", "PFR"},
    {&SHUDPlayerStats::ats, "", "ATS"},
    {&SHUDPlayerStats::threeBet, "", "3BET"},
    {&SHUDPlayerStats::f3b, "", "F3B"},
    {&SHUDPlayerStats::cb, "", "FlopCB"},
    {&SHUDPlayerStats::fcb, "", "FlopFCB"},
    {&SHUDPlayerStats::tcb, "", "TurnCB"},
    {&SHUDPlayerStats::ftcb, "", "TurnFCB"},
    {&SHUDPlayerStats::rcb, "", "RiverCB"},
    {&SHUDPlayerStats::wsd, "", "RiverWTSD"},
};
constexpr const char* kLabels[] = {
    "LabelStdVPIP",    "LabelStdAF",     "LabelStdHands",   "LabelStdCrest",   "LabelAdvVPIP",     "LabelAdvAF",
    "LabelAdvHands",   "LabelAdvPFR",    "LabelAdvATS",     "LabelAdv3BET",    "LabelAdvF3B",      "LabelAdvFlopCB",
    "LabelAdvFlopFCB", "LabelAdvTurnCB", "LabelAdvTurnFCB", "LabelAdvRiverCB", "LabelAdvRiverWTSD"};

template <class T>
T* FindAs(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<T*>(TndViewFindOnStage(stage, name));
}

// A tag object's part path: one entry serves every orientation.
TTndString<char> PatternFor(const CTndVariant* config, const char* key, const char* fallback, int32_t orientation) {
  const CTndVariant* value = config ? TndRecord::MemberPointer(*config, key) : nullptr;
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() == 0) return fallback;
  const auto& items = value->GetVector();
  const size_t index =
      items.size() == 1 ? 0 : std::min(items.size() - 1, static_cast<size_t>(std::max(0, orientation - 1)));
  return items[index] && items[index]->GetType() == CTndVariant::TYPE_STRING ? items[index]->GetStringRef()
                                                                             : TTndString<char>(fallback);
}

void SetSelected(libvint::CDisplayObject* object, bool selected) {
  if (object != nullptr) object->SetSelected(selected);
}

}  // namespace

CTndPokerTableHUDStatsPopup::CTndPokerTableHUDStatsPopup(ITndPokerTable* table) : m_table(table) {
  TndQueryPokerService(kTableHUDServiceGuid, &m_hud);
}

CTndPokerTableHUDStatsPopup::~CTndPokerTableHUDStatsPopup() = default;

TTndString<char> CTndPokerTableHUDStatsPopup::FormatStatValue(float value) {
  if (!(value >= 0.0f)) return "-";
  return TTndString<char>::Format("%lld%%", static_cast<long long>(TndHudTruncate(value)));
}

float CTndPokerTableHUDStatsPopup::ProgressInset(float value) {
  // NaN reads as no value; above 100 the bar is full, never over-full.
  const float clamped = value >= 0.0f ? std::min(value, 100.0f) : 0.0f;
  return 1.0f - clamped / 100.0f;
}

bool CTndPokerTableHUDStatsPopup::IsBlocked() const { return m_table->IsReplayer() || m_table->IsRailTable(); }

uint64_t CTndPokerTableHUDStatsPopup::TableId() const {
  const auto parameters = m_table->GetParameters();
  return parameters ? parameters->tableId : 0;
}

bool CTndPokerTableHUDStatsPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant& definitions) {
  auto* placeholder = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (m_table == nullptr || m_hud == nullptr || placeholder == nullptr || placeholder->GetStage() == nullptr) {
    return false;
  }
  if (!IsBlocked() && !m_hud->IsSubscribedToTable(TableId())) return false;
  if (placeholder->GetName().empty()) return false;
  const CTndVariant* configId = TndRecord::MemberPointer(placeholder->GetTag(), "configuraionDefId");
  if (configId == nullptr || configId->GetType() != CTndVariant::TYPE_STRING) return false;
  if (TndRecord::MemberPointer(definitions, configId->GetStringRef().c_str()) == nullptr) return false;
  m_definitions = definitions;
  m_configuration = TndRecord::MemberPointer(m_definitions, configId->GetStringRef().c_str());
  m_tagMapping.clear();
  if (const CTndVariant* mapping = TndRecord::MemberPointer(*m_configuration, "tagImagesOrderMapping")) {
    if (mapping->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const auto& entry : mapping->GetVector()) m_tagMapping.push_back(TndViewReadInt(entry.get(), 0));
    }
  }
  const CTndVariant* prefix = TndRecord::MemberPointer(*m_configuration, "prefixTagTexture");
  if (m_tagPrefix.empty() && prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING) {
    m_tagPrefix = prefix->GetStringRef();
  }
  m_name = placeholder->GetName();
  m_stage = placeholder->GetStage();
  placeholder->SetVisible(false);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableHUDStatsPopup::GetRootObject() {
  return m_current && m_current->root ? m_current->root->shared_from_this() : nullptr;
}

void CTndPokerTableHUDStatsPopup::Build(libvint::IStage* stage, int32_t orientation) {
  std::unique_ptr<SHUDStatsPopupParts>& record = m_partsByStage[stage];
  if (!record) record = std::make_unique<SHUDStatsPopupParts>();
  m_current = record.get();
  SHUDStatsPopupParts& parts = *record;
  if (parts.root == nullptr) {
    const TTndString<char> hud = m_name + "HUDPage";
    const TTndString<char> notes = m_name + "PageNotesTags";
    const auto find = [&](const TTndString<char>& name) { return TndViewFindOnStage(stage, name); };
    parts.root = find(m_name);
    if (parts.root != nullptr) {
      const TTndString<char> view =
          TTndString<char>("defTableHUDStatsPopupView") + (orientation == 2 ? "Landscape" : "Portrait");
      const CTndVariant* record = TndRecord::MemberPointer(m_definitions, view.c_str());
      if (record != nullptr && parts.root->GetNumChildren() == 0) {
        // The placeholder stays small until the popup fills its parent.
        libvint::CLayoutParams& params = *parts.root->GetLayoutParams();
        params.m_layoutWidth = kMatchParent;
        params.m_layoutHeight = kMatchParent;
        params.m_changed = true;
        TndHudFillPlaceholder(*parts.root, record);
        parts.root->RequestLayout();
      }
    }
    parts.innerContainer = find(m_name + "InnerContainer");
    parts.closeButton = find(m_name + "ButtonClose");
    parts.avatar = FindAs<CTndPokerAvatar>(stage, m_name + "PlayerAvatar");
    parts.aliasText = FindAs<libvint::CTextField>(stage, m_name + "TextPlayerAlias");
    parts.headers[0] = find(m_name + "ContainerHeroPlayerHeader");
    parts.headers[1] = find(m_name + "ContainerTagsAndNotesHeader");
    parts.headers[2] = find(m_name + "ContainerVillainPlayerHeader");
    parts.statsTab = find(m_name + "TabPageHUD");
    parts.notesTab = find(m_name + "TabPageNotesTags");
    parts.infoBubbleView = find(m_name + "InfoBubbleView");
    parts.statsPage = find(m_name + "ContainerPageHUD");
    parts.modeButtons[0] = find(hud + "ModeOff");
    parts.modeButtons[1] = find(hud + "ModeStandard");
    parts.modeButtons[2] = find(hud + "ModeAdvanced");
    parts.standardView = find(hud + "ContainerViewStandardMode");
    parts.advancedView = find(hud + "ContainerViewAdvancedMode");
    parts.vpipTexts[0] = FindAs<libvint::CTextField>(stage, hud + "TextVPIP");
    parts.vpipTexts[1] = FindAs<libvint::CTextField>(stage, hud + "TextAdvVPIP");
    parts.afTexts[0] = FindAs<libvint::CTextField>(stage, hud + "TextAF");
    parts.afTexts[1] = FindAs<libvint::CTextField>(stage, hud + "TextAdvAF");
    parts.handsTexts[0] = FindAs<libvint::CTextField>(stage, hud + "TextHandsCount");
    parts.handsTexts[1] = FindAs<libvint::CTextField>(stage, hud + "TextAdvHandsCount");
    parts.crest = find(hud + "ImageCrest");
    for (const char* label : kLabels) parts.labels.push_back(find(hud + label));
    for (const SStatRowName& row : kRows) {
      SStatRow found;
      if (row.standardValue[0] != '\0')
        found.standardValue = FindAs<libvint::CTextField>(stage, hud + row.standardValue);
      found.advancedValue = FindAs<libvint::CTextField>(stage, hud + "TextAdv" + row.stem + "Value");
      found.bar = find(hud + "ProgressAdv" + row.stem);
      parts.rows.push_back(found);
    }
    parts.notesPage = find(m_name + "ContainerPageNotesTags");
    const TTndString<char> imagePath = PatternFor(m_configuration, "patternTagObjectImage", "1", orientation);
    const TTndString<char> selectedPath = PatternFor(m_configuration, "patternTagObjectSelected", "2", orientation);
    for (int32_t i = 0;; ++i) {
      libvint::CDisplayObject* object = find(TTndString<char>::Format("%sObjTag%d", notes.c_str(), i));
      if (object == nullptr) break;
      STag tag;
      tag.object = object;
      const auto shared = object->shared_from_this();
      tag.image = dynamic_cast<libvint::CImage*>(TndViewChildAt(shared, imagePath).get());
      tag.selected = TndViewChildAt(shared, selectedPath).get();
      // Tag object 0 ("no tag") keeps the picture of its definition.
      if (tag.image != nullptr && !m_tagPrefix.empty() && i > 0 && static_cast<size_t>(i) < m_tagMapping.size()) {
        tag.image->SetTextureByName(TTndString<char>::Format("%s%d", m_tagPrefix.c_str(), m_tagMapping[i]));
      }
      TndSetShown(tag.selected, false);
      parts.tags.push_back(tag);
    }
    parts.noteEditor = FindAs<libvint::CEditBox>(stage, notes + "EditNote");
    if (parts.noteEditor != nullptr && m_configuration != nullptr) {
      if (const CTndVariant* length = TndRecord::MemberPointer(*m_configuration, "noteMaxLength")) {
        parts.noteEditor->SetMaxChars(TndViewReadInt(length, parts.noteEditor->GetMaxChars()));
      }
    }
    if (!m_infoBubble && parts.infoBubbleView != nullptr) {
      m_infoBubble = std::make_shared<CTndInfoBubbleCtrl>();
      if (!m_infoBubble->Create(parts.infoBubbleView->shared_from_this(), m_definitions)) m_infoBubble.reset();
    }
  }
  if (m_infoBubble && parts.root != nullptr && m_configuration != nullptr) {
    if (const CTndVariant* targets = TndRecord::MemberPointer(*m_configuration, "infoBubbleTargets")) {
      TndSetupInfoBubble(m_infoBubble.get(), parts.root, *targets);
    }
  }
}

void CTndPokerTableHUDStatsPopup::LoadPlayer() {
  m_alias.clear();
  m_avatarNumber = 0;
  m_hero = false;
  if (m_player < 0) return;
  CTndPokerDataTableState* model = m_table->GetDataTableState();
  CTndPokerTableDataPlayerState* seat = model ? model->GetPlayerState(static_cast<uint32_t>(m_player)) : nullptr;
  if (seat == nullptr) return;
  m_alias = seat->GetName();
  m_avatarNumber = seat->GetAvatarId();
  m_hero = seat->IsHero();
}

void CTndPokerTableHUDStatsPopup::LoadData() {
  if (m_alias.empty()) return;
  if (!IsBlocked()) {
    // One second-level request per opening: the first read while hidden.
    m_stats = SHUDPlayerStats();
    m_hud->GetPlayerStats(TableId(), m_alias, !m_shown, m_stats);
  }
  int32_t tag = 0;
  if (!m_hud->GetPlayerNote(m_alias, true, m_note, tag)) return;
  const auto found = std::find(m_tagMapping.begin(), m_tagMapping.end(), tag);
  if (found != m_tagMapping.end()) m_selectedTag = static_cast<int32_t>(found - m_tagMapping.begin());
}

void CTndPokerTableHUDStatsPopup::ShowPlayerHeader() {
  if (m_current == nullptr) return;
  SHUDStatsPopupParts& parts = *m_current;
  if (parts.avatar != nullptr) {
    if (m_avatarNumber != 0) {
      parts.avatar->SetAvatarId(static_cast<uint32_t>(m_avatarNumber));
    } else {
      parts.avatar->ClearAvatar();
    }
  }
  if (parts.aliasText != nullptr) parts.aliasText->SetText(TndViewEscapeMarkup(m_alias));
  const int32_t kind = IsBlocked() ? 1 : (m_hero ? 0 : 2);
  for (int32_t i = 0; i < 3; ++i) TndSetShown(parts.headers[i], i == kind);
}

void CTndPokerTableHUDStatsPopup::ShowStats() {
  if (m_current == nullptr) return;
  SHUDStatsPopupParts& parts = *m_current;
  const TTndString<char> hands = TTndString<char>::Format("%u", m_stats.hands);
  for (libvint::CTextField* text : parts.handsTexts) {
    if (text != nullptr) text->SetText(hands);
  }
  const CTndVariant* profiles =
      m_configuration ? TndRecord::MemberPointer(*m_configuration, "profileTagsData") : nullptr;
  const TTndString<char> key = TTndString<char>::Format("%d", m_stats.profileTag);
  const CTndVariant* entry = profiles ? TndRecord::MemberPointer(*profiles, key.c_str()) : nullptr;
  if (parts.crest != nullptr) {
    parts.crest->SetColor(m_hud->GetProfileTagColor(m_stats.profileTag));
    parts.crest->SetVisible(entry != nullptr);
  }
  const auto langId = [&](const char* name) {
    const CTndVariant* value = entry ? TndRecord::MemberPointer(*entry, name) : nullptr;
    return value && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
  };
  for (libvint::CTextField* text : parts.vpipTexts) {
    if (text != nullptr) text->SetLangIdText(langId("langIdVPIP"));
  }
  for (libvint::CTextField* text : parts.afTexts) {
    if (text != nullptr) text->SetLangIdText(langId("langIdAF"));
  }
  for (size_t i = 0; i < parts.rows.size() && i < std::size(kRows); ++i) {
    const float value = m_stats.*kRows[i].field;
    SetStatValueText(parts.rows[i].standardValue, value);
    SetStatValueText(parts.rows[i].advancedValue, value);
    SetStatProgress(parts.rows[i].bar, value);
  }
}

void CTndPokerTableHUDStatsPopup::SetStatValueText(libvint::CTextField* text, float value) {
  if (text != nullptr) text->SetText(FormatStatValue(value));
}

void CTndPokerTableHUDStatsPopup::SetStatProgress(libvint::CDisplayObject* bar, float value) {
  if (bar == nullptr) return;
  libvint::SRectF insets = bar->GetClipRectArea();
  insets.right = ProgressInset(value);
  bar->SetClipRectArea(insets);
}

void CTndPokerTableHUDStatsPopup::ShowTagSelection(bool keepEditorText) {
  if (m_current == nullptr) return;
  SHUDStatsPopupParts& parts = *m_current;
  if (m_selectedTag >= 0 && static_cast<size_t>(m_selectedTag) < parts.tags.size()) {
    TndSetShown(parts.tags[static_cast<size_t>(m_selectedTag)].selected, true);
  }
  if (!keepEditorText && parts.noteEditor != nullptr) parts.noteEditor->SetText(m_note);
}

void CTndPokerTableHUDStatsPopup::SelectPage(int32_t page, bool force) {
  if (page == m_page && !force) return;
  m_page = page;
  if (m_current == nullptr) return;
  SHUDStatsPopupParts& parts = *m_current;
  const bool notes = page == 1;
  SetSelected(parts.statsTab, !notes);
  TndSetShown(parts.statsPage, !notes);
  SetSelected(parts.notesTab, notes);
  TndSetShown(parts.notesPage, notes);
  if (!TndHudIsDesktop() || parts.noteEditor == nullptr) return;
  const bool focus = notes && m_focusEditor;
  if (parts.noteEditor->IsFocused() == focus) return;
  parts.noteEditor->SetFocused(focus);
  if (focus) parts.noteEditor->SetCaretPosition(-1);
}

void CTndPokerTableHUDStatsPopup::ShowMode() {
  if (m_current == nullptr) return;
  SHUDStatsPopupParts& parts = *m_current;
  const int32_t mode = m_hud->GetUIMode();
  for (int32_t i = 0; i < 3; ++i) SetSelected(parts.modeButtons[i], i == mode);
  TndSetShown(parts.standardView, mode == 1);
  TndSetShown(parts.advancedView, mode == 2);
}

void CTndPokerTableHUDStatsPopup::SetPlayer(int32_t seatIndex) {
  if (seatIndex < 0 || seatIndex == m_player) return;
  m_player = seatIndex;
  LoadPlayer();
  if (!m_shown) return;
  LoadData();
  CTndStageLock lock(m_stage);
  ShowPlayerHeader();
  ShowStats();
  ShowTagSelection(false);
}

void CTndPokerTableHUDStatsPopup::OpenNotesPage(bool focusEditor) {
  m_focusEditor = focusEditor;
  if (!m_shown) {
    m_page = 1;
    return;
  }
  CTndStageLock lock(m_stage);
  SelectPage(1, true);
}

bool CTndPokerTableHUDStatsPopup::IsNoteEditorFocused() {
  return m_shown && m_current != nullptr && m_current->noteEditor != nullptr && m_current->noteEditor->IsFocused();
}

void CTndPokerTableHUDStatsPopup::Post(uint32_t id) {
  if (m_current != nullptr && m_current->root != nullptr) m_current->root->PostMessage(id, CTndVariant());
}

bool CTndPokerTableHUDStatsPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  if (show && m_player < 0) return false;
  {
    CTndStageLock lock(m_stage);
    if (show) {
      Build(m_stage, TndViewDeviceOrientation());
      LoadData();
      ShowPlayerHeader();
      ShowStats();
      ShowTagSelection(false);
      if (m_infoBubble && m_current->root != nullptr) {
        m_infoBubble->SetContainer(m_current->root);
        m_infoBubble->SetEnabled(true, TndHudIsDesktop());
      }
      SelectPage(m_page, true);
      ShowMode();
      TndSetShown(m_current->root, true);
      m_shown = true;
    } else {
      if (m_infoBubble) {
        m_infoBubble->SetEnabled(false, TndHudIsDesktop());
        m_infoBubble->Show(false);
      }
      m_player = -1;
      m_page = 0;
      m_focusEditor = true;
      if (m_current != nullptr && static_cast<size_t>(m_selectedTag) < m_current->tags.size()) {
        TndSetShown(m_current->tags[static_cast<size_t>(m_selectedTag)].selected, false);
      }
      m_selectedTag = 0;
      m_note.clear();
      LoadPlayer();
      if (m_current != nullptr) {
        if (m_current->avatar != nullptr) m_current->avatar->ClearAvatar();
        if (m_current->noteEditor != nullptr) {
          m_current->noteEditor->SetBackgroundTexture(nullptr);
          m_current->noteEditor->SetText("");
        }
        TndSetShown(m_current->root, false);
      }
      m_shown = false;
    }
  }
  Post(show ? VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN : VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN);
  return false;
}

void CTndPokerTableHUDStatsPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  CTndStageLock lock(m_stage);
  SHUDStatsPopupParts& parts = *m_current;
  if (m_infoBubble) m_infoBubble->Show(false);
  if (parts.avatar != nullptr) parts.avatar->ClearAvatar();
  if (static_cast<size_t>(m_selectedTag) < parts.tags.size()) {
    TndSetShown(parts.tags[static_cast<size_t>(m_selectedTag)].selected, false);
  }
  if (parts.noteEditor != nullptr) {
    parts.noteEditor->SetFocused(false);
    m_savedNote = parts.noteEditor->GetText();
  }
  TndSetShown(parts.root, false);
}

void CTndPokerTableHUDStatsPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(m_stage);
  Build(stage, orientation);
  ShowPlayerHeader();
  ShowStats();
  ShowTagSelection(true);
  SelectPage(m_page, true);
  ShowMode();
  SHUDStatsPopupParts& parts = *m_current;
  if (parts.noteEditor != nullptr) parts.noteEditor->SetText(m_savedNote);
  if (m_infoBubble && parts.root != nullptr) m_infoBubble->SetContainer(parts.root);
  TndSetShown(parts.root, true);
}

bool CTndPokerTableHUDStatsPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (m_current == nullptr || object == nullptr) return false;
  const SHUDStatsPopupParts& parts = *m_current;
  const auto is = [object](const libvint::CDisplayObject* part) {
    return part != nullptr && object == static_cast<const libvint::IDisplayObject*>(part);
  };
  if (is(parts.innerContainer) || is(parts.closeButton) || is(parts.statsTab) || is(parts.notesTab)) return true;
  for (const auto* button : parts.modeButtons) {
    if (is(button)) return true;
  }
  for (const auto* label : parts.labels) {
    if (is(label)) return true;
  }
  if (parts.noteEditor != nullptr && object == static_cast<libvint::IDisplayObject*>(parts.noteEditor)) return true;
  return std::any_of(parts.tags.begin(), parts.tags.end(), [&](const STag& tag) { return is(tag.object); });
}

void CTndPokerTableHUDStatsPopup::SelectTag(size_t index) {
  if (m_current == nullptr || index >= m_tagMapping.size() || static_cast<int32_t>(index) == m_selectedTag) return;
  {
    CTndStageLock lock(m_stage);
    SHUDStatsPopupParts& parts = *m_current;
    if (static_cast<size_t>(m_selectedTag) < parts.tags.size()) {
      TndSetShown(parts.tags[static_cast<size_t>(m_selectedTag)].selected, false);
    }
    m_selectedTag = static_cast<int32_t>(index);
    if (index < parts.tags.size()) TndSetShown(parts.tags[index].selected, true);
  }
  m_hud->SetPlayerTag(m_alias, m_tagMapping[index]);
}

void CTndPokerTableHUDStatsPopup::OnNotesUpdated() {
  CTndStageLock lock(m_stage);
  int32_t tag = 0;
  m_hud->GetPlayerNote(m_alias, true, m_note, tag);
  SHUDStatsPopupParts& parts = *m_current;
  if (m_selectedTag >= 0 && static_cast<size_t>(m_selectedTag) < m_tagMapping.size() &&
      m_tagMapping[static_cast<size_t>(m_selectedTag)] != tag) {
    const auto found = std::find(m_tagMapping.begin(), m_tagMapping.end(), tag);
    if (found != m_tagMapping.end()) {
      if (static_cast<size_t>(m_selectedTag) < parts.tags.size()) {
        TndSetShown(parts.tags[static_cast<size_t>(m_selectedTag)].selected, false);
      }
      m_selectedTag = static_cast<int32_t>(found - m_tagMapping.begin());
    }
  }
  ShowTagSelection(false);
}

int32_t CTndPokerTableHUDStatsPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_current == nullptr) return kPassed;
  if (m_infoBubble && m_infoBubble->OnMessage(sender, id, data) >= 0) return kConsumed;
  SHUDStatsPopupParts& parts = *m_current;
  const auto is = [sender](const libvint::CDisplayObject* part) {
    return part != nullptr && sender == static_cast<const libvint::IDisplayObject*>(part);
  };
  switch (id) {
    case kClick: {
      if (is(parts.closeButton)) {
        Show(false);
        return kConsumed;
      }
      if (is(parts.statsTab) || is(parts.notesTab)) {
        CTndStageLock lock(m_stage);
        SelectPage(is(parts.notesTab) ? 1 : 0, false);
        return kConsumed;
      }
      for (int32_t mode = 0; mode < 3; ++mode) {
        if (is(parts.modeButtons[mode])) {
          // The display follows the service's 109108.
          m_hud->SetUIMode(mode);
          return kConsumed;
        }
      }
      for (size_t i = 0; i < parts.tags.size(); ++i) {
        if (is(parts.tags[i].object)) {
          SelectTag(i);
          return kConsumed;
        }
      }
      return kPassed;
    }
    case kFocusLost:
      if (parts.noteEditor == nullptr || sender != static_cast<libvint::IDisplayObject*>(parts.noteEditor)) {
        return kPassed;
      }
      m_hud->SetPlayerNote(m_alias, parts.noteEditor->GetText());
      return kConsumed;
    case VRM_TNDPOKERLIB_HUD_STATS_UPDATED: {
      if (TndHudReadTableId(data) != TableId()) return kPassed;
      LoadData();
      CTndStageLock lock(m_stage);
      ShowStats();
      return kPassed;
    }
    case VRM_TNDPOKERLIB_HUD_NOTES_UPDATED:
      if (TndHudAliasListed(data, m_alias)) OnNotesUpdated();
      return kPassed;
    case VRM_TNDPOKERLIB_HUD_MODE_CHANGED: {
      CTndStageLock lock(m_stage);
      ShowMode();
      return kPassed;
    }
    default:
      return kPassed;
  }
}

}  // namespace tndpokerlib
