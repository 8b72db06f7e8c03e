#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/widgets/iedit_box.h"
#include "libvint/widgets/list_view.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;

constexpr uint32_t kClick = 514;
constexpr uint32_t kTextChanged = 768;
constexpr uint32_t kEnterPressed = 2307;
constexpr uint32_t kGridItemClicked = 4098;
constexpr int64_t kDaySeconds = 86400;

using TndRecord::MemberPointer;

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  return localizer != nullptr ? localizer->GetText(id, false) : TTndString<char>();
}

TTndString<char> WithNumber(TTndString<char> text, int64_t number) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

int64_t ServerNowSeconds() { return platform::clock::WallUnixSeconds() + TndServerClockOffset.load(); }

void Enable(CDisplayObject* object, bool enabled) {
  if (object != nullptr) object->SetEnabled(enabled);
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool TndStoreIdentityChangedAt() {
  // Looked up in the container's store of the moment, never a remembered one.
  auto* settings = FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid);
  if (settings == nullptr) return false;
  CTndVariant now;
  now.SetUInt64(static_cast<uint64_t>(std::max<int64_t>(0, ServerNowSeconds())));
  settings->SetValue("userIdentityChangedAt", now);
  return true;
}

CTndPokerLobbyIdentityCreateView::CTndPokerLobbyIdentityCreateView() : m_random(std::random_device{}()) {
  m_profile = FindTable<ITndPokerDBPlayerProfileTable>(TndGetPokerDataStore(), kPlayerProfileTableGuid);
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
}

CTndPokerLobbyIdentityCreateView::~CTndPokerLobbyIdentityCreateView() = default;

bool CTndPokerLobbyIdentityCreateView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant& definitions) {
  if (m_profile == nullptr || !root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  if (!Init(root->GetStage(), root->GetName(), definitions)) return false;
  m_root = root;
  CTndStageLock lock(m_stage);
  if (auto* object = dynamic_cast<CDisplayObject*>(root.get())) object->SetVisible(false);
  return true;
}

bool CTndPokerLobbyIdentityCreateView::Init(libvint::IStage* stage, const TTndString<char>& name,
                                            const CTndVariant& definitions) {
  m_provider = std::make_shared<CTndPokerLobbyIdentityCreateViewListViewDataProvider>();
  if (!m_provider->Init(definitions)) {
    m_provider.reset();
    return false;
  }
  m_name = name;
  m_stage = stage;
  if (const CTndVariant* configuration = MemberPointer(definitions, "defCreateIdentityViewConfiguration")) {
    if (const CTndVariant* value = MemberPointer(*configuration, "minAliasLength")) m_minAliasLength = value->ToInt32();
    if (const CTndVariant* value = MemberPointer(*configuration, "errorTextColor")) m_errorColour = value->ToUInt32();
    if (const CTndVariant* value = MemberPointer(*configuration, "infoTextColor")) m_infoColour = value->ToUInt32();
  }
  return true;
}

void CTndPokerLobbyIdentityCreateView::AttachToStage(libvint::IStage* stage, int32_t) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SObjects& objects) { return ResolveObjects(stage, objects); });
}

bool CTndPokerLobbyIdentityCreateView::ResolveObjects(libvint::IStage* stage, SObjects& o) {
  o.root = TndFindStageChild(stage, m_name, "");
  if (o.root == nullptr) return false;
  if (const CTndVariant* hide = MemberPointer(o.root->GetTag(), "doNotShowLockedAvatars"))
    o.hideLocked = hide->ToBool();
  o.avatar = dynamic_cast<CTndPokerAvatar*>(TndFindStageChild(stage, m_name, "Avatar"));
  o.input = TndFindStageChild(stage, m_name, "AliasInput");
  o.edit = dynamic_cast<libvint::IEditBox*>(o.input);
  o.clear = TndFindStageChild(stage, m_name, "ButtonClearAliasInput");
  o.submit = TndFindStageChild(stage, m_name, "ButtonSubmit");
  o.cancel = TndFindStageChild(stage, m_name, "ButtonCancel");
  o.close = TndFindStageChild(stage, m_name, "ButtonClose");
  o.shuffle = TndFindStageChild(stage, m_name, "ButtonShuffle");
  o.selectedContainer = TndFindStageChild(stage, m_name, "SelectedAvatarContainer");
  o.grid = dynamic_cast<libvint::CListView*>(TndFindStageChild(stage, m_name, "AvatarsList"));
  o.info = TndFindStageChild(stage, m_name, "InfoContainer");
  o.infoText = dynamic_cast<libvint::ITextField*>(TndFindStageChild(stage, m_name, "InfoText"));
  o.suggestionArea = TndFindStageChild(stage, m_name, "AliasSuggestionContainer");
  const std::vector<CDisplayObject*> items =
      TndCollectNumberedChildren(stage, m_name, "AliasSuggestionItemContainer", 0);
  for (size_t n = 0; n < items.size(); ++n) {
    const std::string number = std::to_string(n);
    SSuggestion suggestion;
    suggestion.container = items[n];
    suggestion.touch = TndFindStageChild(stage, m_name, ("AliasSuggestionItemTouchContainer" + number).c_str());
    suggestion.text = dynamic_cast<libvint::ITextField*>(
        TndFindStageChild(stage, m_name, ("AliasSuggestionItemText" + number).c_str()));
    o.suggestions.push_back(suggestion);
  }
  // The objects it acts on when clicked take the pointer.
  for (CDisplayObject* target : {o.root, o.clear, o.submit, o.cancel, o.close, o.shuffle, o.selectedContainer})
    if (target != nullptr) target->SetTouchable(true);
  for (const SSuggestion& suggestion : o.suggestions)
    if (suggestion.touch != nullptr) suggestion.touch->SetTouchable(true);
  // The view works with these; the others are optional.
  return o.input != nullptr && o.edit != nullptr && o.submit != nullptr && o.grid != nullptr;
}

bool CTndPokerLobbyIdentityCreateView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  if (show) {
    {
      CTndStageLock lock(m_stage);
      AttachToStage(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
      if (Objects() == nullptr || Objects()->root == nullptr) return false;
      if (m_textures != nullptr) m_textures->SetKeepAvatarTextures(true);
      EnableControlsAndShowInfo();
      ApplyPageParameter();
      RebuildAvatarList();
      if (!m_presetAlias.empty()) {
        SelectIdentityAvatar(m_presetAlias);
        m_startingAvatar = m_selectedAvatar;
      } else {
        m_startingAvatar = -1;
        PickRandomAvatar();
      }
      m_provider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation() == 1 ? 1 : 2);
      Objects()->grid->SetDataProvider(m_provider);
      SetInputText(m_presetAlias);
      m_shown = true;
      OnAliasChanged();
      Objects()->root->SetVisible(true);
      Objects()->input->SetFocused(false);
    }
    PostToStage(VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN);
    return true;
  }
  {
    CTndStageLock lock(m_stage);
    m_shown = false;
    if (SObjects* o = Objects()) {
      TndSetShown(o->root, false);
      if (o->input != nullptr) o->input->SetFocused(false);
      if (o->grid != nullptr) o->grid->SetDataProvider(nullptr);
      if (o->avatar != nullptr) o->avatar->ResetAvatar();
    }
  }
  PostToStage(VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN);
  m_selectedAvatar = 0;
  m_presetAlias.clear();
  m_pending = false;
  m_lastError = CTndVariant();
  if (m_textures != nullptr) m_textures->SetKeepAvatarTextures(false);
  return true;
}

void CTndPokerLobbyIdentityCreateView::SetOrientation(int32_t, int32_t) {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  m_savedFocus = o->input->IsFocused();
  m_savedText = InputText();
  m_savedListPosition = o->grid->GetSelectedPosition();
  o->input->SetFocused(false);
  o->grid->SetDataProvider(nullptr);
  TndSetShown(o->root, false);
  if (o->avatar != nullptr) o->avatar->ResetAvatar();
}

void CTndPokerLobbyIdentityCreateView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(m_stage);
  AttachToStage(stage, orientation);
  SObjects* o = Objects();
  if (o == nullptr || o->root == nullptr) return;
  if (o->avatar != nullptr && m_selectedAvatar > 0) o->avatar->SetAvatarId(static_cast<uint32_t>(m_selectedAvatar));
  EnableControlsAndShowInfo();
  SetInputText(m_savedText);
  if (MemberPointer(m_lastError, "errorcode") != nullptr) {
    const CTndVariant error = m_lastError;
    DisableControls();
    ShowError(error);
  } else {
    OnAliasChanged();
    o->input->SetFocused(m_savedFocus);
  }
  m_provider->SetOrientation(orientation);
  o->grid->SetDataProvider(m_provider);
  o->grid->SetSelection(m_savedListPosition);
  o->root->SetVisible(true);
}

void CTndPokerLobbyIdentityCreateView::SetPresetAlias(const TTndString<char>& alias) {
  if (!m_shown) m_presetAlias = alias;
}

TTndString<char> CTndPokerLobbyIdentityCreateView::InputText() const {
  const SObjects* o = Objects();
  return o != nullptr && o->edit != nullptr ? o->edit->GetText() : TTndString<char>();
}

void CTndPokerLobbyIdentityCreateView::SetInputText(const TTndString<char>& text) {
  if (SObjects* o = Objects(); o != nullptr && o->edit != nullptr) o->edit->SetText(text);
}

void CTndPokerLobbyIdentityCreateView::SetInfoText(const TTndString<char>& text, uint32_t colour) {
  SObjects* o = Objects();
  if (o == nullptr || o->infoText == nullptr) return;
  o->infoText->SetTextColor(colour);
  o->infoText->SetText(text);
}

void CTndPokerLobbyIdentityCreateView::PostToStage(uint32_t id) {
  SObjects* o = Objects();
  if (o != nullptr && o->root != nullptr) o->root->PostMessage(id, CTndVariant());
}

void CTndPokerLobbyIdentityCreateView::RebuildAvatarList() {
  const std::vector<int32_t> ids = m_profile->GetAvatarIds();
  const std::vector<int32_t> locked = m_profile->GetLockedAvatarIds();
  const std::vector<int32_t> fresh = m_profile->GetNewAvatarIds();
  const bool hideLocked = Objects() != nullptr && Objects()->hideLocked;
  std::vector<STndIdentityAvatarEntry> entries;
  for (const int32_t id : ids) {
    const bool isLocked = Contains(locked, id);
    if (isLocked && hideLocked) continue;
    entries.push_back({id, Contains(fresh, id), isLocked});
  }
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_avatars = entries;
  }
  m_provider->SetData(std::move(entries));
}

void CTndPokerLobbyIdentityCreateView::PickRandomAvatar() {
  m_selectedAvatar = 0;
  std::vector<int32_t> unlocked;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    for (const STndIdentityAvatarEntry& entry : m_avatars)
      if (!entry.locked) unlocked.push_back(entry.avatarId);
  }
  // Every avatar locked, or none offered: nothing is chosen and submit stays off.
  if (!unlocked.empty()) {
    std::uniform_int_distribution<size_t> pick(0, unlocked.size() - 1);
    m_selectedAvatar = unlocked[pick(m_random)];
  }
  ShowSelectedAvatar();
}

void CTndPokerLobbyIdentityCreateView::SelectIdentityAvatar(const TTndString<char>& alias) {
  for (const __SPlayerIdentityRecord__& identity : m_profile->GetIdentities()) {
    if (identity.alias != alias) continue;
    m_selectedAvatar = identity.avatarId;
    ShowSelectedAvatar();
    return;
  }
}

void CTndPokerLobbyIdentityCreateView::ShowSelectedAvatar() {
  if (m_selectedAvatar <= 0) return;
  CTndStageLock lock(m_stage);
  if (SObjects* o = Objects(); o != nullptr && o->avatar != nullptr)
    o->avatar->SetAvatarId(static_cast<uint32_t>(m_selectedAvatar));
  m_provider->SetSelectedAvatar(m_selectedAvatar);
}

void CTndPokerLobbyIdentityCreateView::Submit() {
  const TTndString<char> text = InputText();
  if (m_pending || static_cast<int32_t>(text.size()) < m_minAliasLength || m_selectedAvatar <= 0) return;
  if (!m_presetAlias.empty() && text == m_presetAlias) {
    if (m_selectedAvatar == m_startingAvatar) return;
    DisableControls();
    m_lastError = CTndVariant();
    TndSendChangeAvatar(text, m_selectedAvatar);
    m_pending = true;
    return;
  }
  if (m_profile->GetIdentityCreationsLeft() == 0) {
    ShowIdentityLimitNotice();
    return;
  }
  DisableControls();
  m_lastError = CTndVariant();
  TndSendCreateIdentity(text, m_selectedAvatar, m_presetAlias);
  m_pending = true;
}

void CTndPokerLobbyIdentityCreateView::DisableControls() {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  for (CDisplayObject* control : {o->submit, o->cancel, o->close, static_cast<CDisplayObject*>(o->grid), o->shuffle})
    Enable(control, false);
  o->input->SetFocused(false);
  o->input->SetEnabled(false);
}

void CTndPokerLobbyIdentityCreateView::EnableControlsAndShowInfo() {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  Enable(o->grid, true);
  o->edit->SetTextColor(m_infoColour);
  o->input->SetEnabled(true);
  for (CDisplayObject* control : {o->shuffle, o->close, o->cancel}) Enable(control, true);
  TndSetShown(o->suggestionArea, false);
  SetInfoText(WithNumber(Localized("identityCreation.limit.availableCreations"),
                         static_cast<int64_t>(m_profile->GetIdentityCreationsLeft())),
              m_infoColour);
}

void CTndPokerLobbyIdentityCreateView::OnAliasChanged() {
  EnableControlsAndShowInfo();
  m_lastError = CTndVariant();
  UpdateSubmitButton();
  CTndStageLock lock(m_stage);
  if (SObjects* o = Objects()) TndSetShown(o->clear, !InputText().empty());
}

void CTndPokerLobbyIdentityCreateView::UpdateSubmitButton() {
  const TTndString<char> text = InputText();
  const bool enabled = static_cast<int32_t>(text.size()) >= m_minAliasLength && m_selectedAvatar > 0 &&
                       (text != m_presetAlias || m_selectedAvatar != m_startingAvatar);
  CTndStageLock lock(m_stage);
  if (SObjects* o = Objects()) Enable(o->submit, enabled);
}

void CTndPokerLobbyIdentityCreateView::EnableExits() {
  CTndStageLock lock(m_stage);
  if (SObjects* o = Objects()) {
    Enable(o->close, true);
    Enable(o->cancel, true);
  }
}

void CTndPokerLobbyIdentityCreateView::ShowError(const CTndVariant& reply) {
  const CTndVariant* code = MemberPointer(reply, "errorcode");
  if (code == nullptr) return;
  m_lastError = reply;
  const TTndString<char> errorCode = code->ToString();
  if (errorCode == "ALIAS_RESERVED" || errorCode == "INVALID_ALIAS") {
    {
      CTndStageLock lock(m_stage);
      if (SObjects* o = Objects()) {
        o->edit->SetTextColor(m_errorColour);
        o->input->SetEnabled(true);
      }
      SetInfoText(Localized("identityCreation.invalidAliasNotice"), m_errorColour);
      if (errorCode == "ALIAS_RESERVED") FillSuggestions(reply);
    }
    EnableExits();
  } else if (errorCode == "DAILY_LIMIT_REACHED") {
    SetInfoText(Localized("identityCreation.dailyLimitReachedNotice"), m_errorColour);
    EnableExits();
  } else if (errorCode == "IDENTITY_LIMIT_REACHED") {
    ShowIdentityLimitNotice();
    TndSendGetPlayerProfile();
  }
}

void CTndPokerLobbyIdentityCreateView::FillSuggestions(const CTndVariant& reply) {
  SObjects* o = Objects();
  if (o == nullptr) return;
  const CTndVariant* details = MemberPointer(reply, "errormsg");
  const CTndVariant* list = details != nullptr ? MemberPointer(*details, "aliassuggestions") : nullptr;
  const size_t count = list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR ? list->Count() : 0;
  for (size_t i = 0; i < o->suggestions.size(); ++i) {
    const bool shown = i < count && list->GetVector()[i] != nullptr;
    if (shown && o->suggestions[i].text != nullptr) o->suggestions[i].text->SetText(list->GetVector()[i]->ToString());
    TndSetShown(o->suggestions[i].container, shown);
  }
  if (count > 0) SetInfoText(Localized("identityCreation.aliasNotAvailableNotice"), m_errorColour);
  TndSetShown(o->suggestionArea, count > 0 && !o->suggestions.empty());
}

void CTndPokerLobbyIdentityCreateView::ShowIdentityLimitNotice() {
  const TTndString<char> first = Localized("identityCreation.identityLimitReachedNotice");
  const int64_t next =
      static_cast<int64_t>(std::min<uint64_t>(m_profile->GetIdentityCreationBlockedUntil(), INT64_MAX));
  const int64_t now = ServerNowSeconds();
  TTndString<char> second;
  if (now < next) {
    second = next - now < kDaySeconds
                 ? Localized("identityCreation.limit.comeBackTomorrow")
                 : WithNumber(Localized("identityCreation.limit.comeBackInDays"), (next - now) / kDaySeconds);
  }
  EnableExits();
  CTndStageLock lock(m_stage);
  SetInfoText(TTndString<char>::Format("%s\n%s", first.c_str(), second.c_str()), m_errorColour);
}

void CTndPokerLobbyIdentityCreateView::Close(bool) { Show(false); }

void CTndPokerLobbyIdentityCreateView::SelectGridCell(const CTndVariant& data) {
  SObjects* o = Objects();
  const CTndVariant* x = MemberPointer(data, "x");
  const CTndVariant* selection = MemberPointer(data, "selection");
  if (o == nullptr || x == nullptr || selection == nullptr || selection->ToInt32() < 0) return;
  const int32_t row = selection->ToInt32();
  CTndStageLock lock(m_stage);
  // Every row places its cells alike, so any laid-out row tells the columns.
  const CDisplayObject* view = nullptr;
  for (int32_t i = 0; i < o->grid->GetNumChildren() && view == nullptr; ++i) {
    const CDisplayObject* child = o->grid->GetChildObjectAt(i);
    if (child != nullptr && child->GetNumChildren() >= CTndPokerLobbyIdentityCreateViewListViewDataProvider::kColumns)
      view = child;
  }
  if (view == nullptr) return;
  libvint::SRect gridBounds;
  o->grid->GetBounds(nullptr, gridBounds);
  const int32_t cells = view->GetNumChildren();
  for (int32_t c = 0; c < cells; ++c) {
    const CDisplayObject* cell = view->GetChildObjectAt(c);
    const int32_t left = cell->GetX() + gridBounds.left;
    if (left > x->ToInt32() || left + cell->GetWidth() < x->ToInt32()) continue;
    const size_t entry = static_cast<size_t>(c + row * cells);
    std::lock_guard<std::mutex> listLock(m_listMutex);
    if (entry >= m_avatars.size() || m_avatars[entry].locked) return;
    m_selectedAvatar = m_avatars[entry].avatarId;
    break;
  }
  ShowSelectedAvatar();
  UpdateSubmitButton();
}

int32_t CTndPokerLobbyIdentityCreateView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  SObjects* o = Objects();
  if (!m_shown || m_stage == nullptr || o == nullptr) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED) {
      if (!m_pending) {
        CTndStageLock lock(m_stage);
        RebuildAvatarList();
        return -1;
      }
      m_pending = false;
      TndStoreIdentityChangedAt();
      Close(true);
      PostToStage(VRM_TNDPOKERLIB_IDENTITY_CHANGED);
    } else if (id == VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED && m_pending) {
      m_pending = false;
      ShowError(data);
    } else if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
      {
        std::lock_guard<std::mutex> lock(m_listMutex);
        m_avatars.clear();
      }
      Close(false);
    }
    return -1;
  }
  const CDisplayObject* from = dynamic_cast<CDisplayObject*>(sender);
  if (id == kClick) {
    if (from == o->close || from == o->cancel) {
      Close(true);
    } else if (from == o->shuffle || from == o->selectedContainer) {
      PickRandomAvatar();
      UpdateSubmitButton();
    } else if (from == o->submit) {
      Submit();
    } else if (from == o->root) {
      CTndStageLock lock(m_stage);
      o->input->SetFocused(false);
    } else if (from == o->clear && from != nullptr) {
      {
        CTndStageLock lock(m_stage);
        SetInputText("");
      }
      OnAliasChanged();
      CTndStageLock lock(m_stage);
      o->input->SetFocused(true);
    } else {
      for (const SSuggestion& suggestion : o->suggestions) {
        if (from == nullptr || from != suggestion.touch || suggestion.text == nullptr) continue;
        {
          CTndStageLock lock(m_stage);
          SetInputText(suggestion.text->GetText());
        }
        OnAliasChanged();
      }
      return -1;
    }
    return 0;
  }
  if (id == kGridItemClicked && from == o->grid) {
    SelectGridCell(data);
    return 0;
  }
  if (from == o->input && id == kTextChanged) {
    OnAliasChanged();
    return 0;
  }
  if (from == o->input && id == kEnterPressed) {
    Submit();
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
