#include "tndpokerlib/lobby/poker_lobby_first_login_view.h"

#include <algorithm>
#include <mutex>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/widgets/iedit_box.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;

constexpr const char* kDefinitionPrefix = "defLobbyFirstLoginView";
constexpr int32_t kRegistrationDefaultAvatar = 501;
constexpr uint32_t kClick = 514;
constexpr uint32_t kTextChanged = 768;
constexpr uint32_t kEnterPressed = 2307;

using TndRecord::MemberPointer;

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  return localizer != nullptr ? localizer->GetText(id, false) : TTndString<char>();
}

void SetShown(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

std::vector<int32_t> Integers(const CTndVariant& list) {
  std::vector<int32_t> numbers;
  if (list.GetType() != CTndVariant::TYPE_VECTOR) return numbers;
  for (const TndVariantPtr& element : list.GetVector())
    if (element != nullptr) numbers.push_back(element->ToInt32());
  return numbers;
}

CDisplayObject* Find(libvint::IStage* stage, const char* name) {
  return dynamic_cast<CDisplayObject*>(stage->FindObjectByName(name));
}

// The poster of the last view made, for the time-out box's answer.
std::mutex g_closePosterMutex;
std::weak_ptr<ITndNetMessagePoster> g_closePoster;

// The answer of the registration time-out box: the lobby closes the view on
// 111201, whichever window it comes to. A plain function, as the box's
// record carries it, holding the poster weakly, so that nothing it uses can
// be gone by the time the box is answered.
void OnTimeoutBoxAnswered(int32_t, const CTndVariant&) {
  std::shared_ptr<ITndNetMessagePoster> poster;
  {
    std::lock_guard<std::mutex> lock(g_closePosterMutex);
    poster = g_closePoster.lock();
  }
  if (!poster) poster = std::make_shared<CTndEngineMessagePoster>();
  poster->PostToAllWindows(VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE, CTndVariant());
}

}  // namespace

CTndPokerLobbyFirstLoginView::CTndPokerLobbyFirstLoginView(std::shared_ptr<ITndNetMessagePoster> poster)
    : m_poster(poster ? std::move(poster) : std::make_shared<CTndEngineMessagePoster>()),
      m_random(std::random_device{}()) {
  std::lock_guard<std::mutex> lock(g_closePosterMutex);
  g_closePoster = m_poster;
}

CTndPokerLobbyFirstLoginView::~CTndPokerLobbyFirstLoginView() = default;

bool CTndPokerLobbyFirstLoginView::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                          const CTndVariant& definitions) {
  if (!container || container->GetName().empty() || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* landscape =
      MemberPointer(definitions, (TTndString<char>(kDefinitionPrefix) + "Landscape").c_str());
  const CTndVariant* portrait = MemberPointer(definitions, (TTndString<char>(kDefinitionPrefix) + "Portrait").c_str());
  if (landscape == nullptr || portrait == nullptr) return false;
  m_landscape = *landscape;
  m_portrait = *portrait;
  if (const CTndVariant* avatars = MemberPointer(definitions, "defLobbyFirstLoginViewAvailableAvatars"))
    m_defaultAvatars = Integers(*avatars);
  m_container = container;
  m_containerName = container->GetName();
  m_stage = container->GetStage();
  AttachToStage(m_stage);
  return true;
}

bool CTndPokerLobbyFirstLoginView::Bind(libvint::IStage* stage, SObjects& o) {
  o.root = Find(stage, "lobbyFirstLoginView");
  if (o.root == nullptr) {
    libvint::CDisplayObjectsCreator* creator =
        m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    CDisplayObject* parent = TndFindStageChild(stage, m_containerName, "");
    if (creator == nullptr || parent == nullptr) return false;
    const bool portrait = libvint::CDevice::GetInstance()->GetOrientation() == 1;
    std::shared_ptr<CDisplayObject> tree = creator->CreateFromDefinition(portrait ? m_portrait : m_landscape);
    if (!tree) return false;
    CTndStageLock lock(stage);
    parent->AddChild(tree, true);
    o.root = Find(stage, "lobbyFirstLoginView");
    if (o.root == nullptr) return false;
  }
  o.welcome = Find(stage, "lobbyFirstLoginViewNormalWelcomeText");
  o.avatar = dynamic_cast<CTndPokerAvatar*>(Find(stage, "lobbyFirstLoginViewAvatar"));
  o.input = Find(stage, "lobbyFirstLoginViewAliasInput");
  o.edit = dynamic_cast<libvint::IEditBox*>(o.input);
  o.submit = Find(stage, "lobbyFirstLoginViewSubmitButton");
  o.errorArea = Find(stage, "lobbyFirstLoginViewErroInfoContainer");
  o.errorText = dynamic_cast<libvint::ITextField*>(Find(stage, "lobbyFirstLoginViewErrorText"));
  o.suggestionArea = Find(stage, "lobbyFirstLoginViewAliasSuggestionContainer");
  for (int32_t n = 0;; ++n) {
    const std::string number = std::to_string(n);
    CDisplayObject* item = Find(stage, ("lobbyFirstLoginViewAliasSuggestionItemContainer" + number).c_str());
    if (item == nullptr) break;
    o.suggestions.push_back({item,
                             Find(stage, ("lobbyFirstLoginViewAliasSuggestionItemTouchContainer" + number).c_str()),
                             dynamic_cast<libvint::ITextField*>(
                                 Find(stage, ("lobbyFirstLoginViewAliasSuggestionItemText" + number).c_str()))});
  }
  if (o.input != nullptr) {
    const CTndVariant& tag = o.input->GetTag();
    if (const CTndVariant* value = MemberPointer(tag, "normal_color")) m_normalColour = value->ToUInt32();
    if (const CTndVariant* value = MemberPointer(tag, "error_color")) m_errorColour = value->ToUInt32();
    if (const CTndVariant* value = MemberPointer(tag, "minLength")) m_minLength = value->ToInt32();
  }
  // The objects it acts on when clicked take the pointer.
  for (CDisplayObject* target : {o.root, o.submit})
    if (target != nullptr) target->SetTouchable(true);
  for (const SSuggestion& suggestion : o.suggestions)
    if (suggestion.touch != nullptr) suggestion.touch->SetTouchable(true);
  // The view works with the input; the other objects are optional.
  return o.edit != nullptr;
}

void CTndPokerLobbyFirstLoginView::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SObjects& objects) { return Bind(stage, objects); });
}

void CTndPokerLobbyFirstLoginView::SetRegistrationDetails(const CTndVariant& payload) {
  const CTndVariant* details = MemberPointer(payload, "details");
  if (details == nullptr) return;
  m_selectedAvatar = 0;
  const CTndVariant* offered = MemberPointer(*details, "availableavatars");
  const std::vector<int32_t> server = offered != nullptr ? Integers(*offered) : std::vector<int32_t>();
  if (!m_defaultAvatars.empty()) {
    std::uniform_int_distribution<size_t> pick(0, m_defaultAvatars.size() - 1);
    const int32_t preferred = m_defaultAvatars[pick(m_random)];
    if (std::find(server.begin(), server.end(), preferred) != server.end()) m_selectedAvatar = preferred;
  }
  if (m_selectedAvatar == 0 && !server.empty()) {
    std::uniform_int_distribution<size_t> pick(0, server.size() - 1);
    m_selectedAvatar = server[pick(m_random)];
  }
  if (m_selectedAvatar == 0) m_selectedAvatar = kRegistrationDefaultAvatar;
}

bool CTndPokerLobbyFirstLoginView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    AttachToStage(m_stage);
    SObjects* o = Objects();
    if (o == nullptr || o->root == nullptr) return false;
    ResetError();
    if (o->avatar != nullptr && m_selectedAvatar > 0) o->avatar->SetAvatarId(static_cast<uint32_t>(m_selectedAvatar));
    o->edit->SetText("");
    OnAliasChanged();
    o->root->SetVisible(true);
    o->input->SetFocused(false);
  } else if (SObjects* o = Objects()) {
    SetShown(o->root, false);
    if (o->input != nullptr) o->input->SetFocused(false);
    if (o->avatar != nullptr) o->avatar->ResetAvatar();
    m_selectedAvatar = 0;
    m_pending = false;
    m_lastError = CTndVariant();
  }
  m_shown = show;
  return true;
}

void CTndPokerLobbyFirstLoginView::SetOrientation(int32_t, int32_t) {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  SetShown(o->root, false);
  if (o->avatar != nullptr) o->avatar->ResetAvatar();
  m_savedFocus = o->input->IsFocused();
  m_savedText = InputText();
  o->input->SetFocused(false);
}

void CTndPokerLobbyFirstLoginView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(m_stage);
  AttachToStage(stage);
  SObjects* o = Objects();
  if (o == nullptr || o->root == nullptr) return;
  if (o->avatar != nullptr && m_selectedAvatar > 0) o->avatar->SetAvatarId(static_cast<uint32_t>(m_selectedAvatar));
  ResetError();
  o->edit->SetText(m_savedText);
  if (MemberPointer(m_lastError, "errorcode") != nullptr) {
    const CTndVariant error = m_lastError;
    ShowError(error);
  } else {
    OnAliasChanged();
    o->input->SetFocused(m_savedFocus);
  }
  o->root->SetVisible(true);
}

TTndString<char> CTndPokerLobbyFirstLoginView::InputText() const {
  const SObjects* o = Objects();
  return o != nullptr && o->edit != nullptr ? o->edit->GetText() : TTndString<char>();
}

void CTndPokerLobbyFirstLoginView::RequestClose() {
  SObjects* o = Objects();
  if (o != nullptr && o->root != nullptr) o->root->PostMessage(VRM_TNDPOKERLIB_FIRST_LOGIN_VIEW_CLOSE, CTndVariant());
}

void CTndPokerLobbyFirstLoginView::ResetError() {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  SetShown(o->welcome, true);
  o->edit->SetTextColor(m_normalColour);
  o->input->SetEnabled(true);
  SetShown(o->errorArea, false);
  SetShown(o->suggestionArea, false);
}

void CTndPokerLobbyFirstLoginView::OnAliasChanged() {
  ResetError();
  m_lastError = CTndVariant();
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o != nullptr && o->submit != nullptr)
    o->submit->SetEnabled(static_cast<int32_t>(InputText().size()) >= m_minLength);
}

void CTndPokerLobbyFirstLoginView::Submit() {
  const TTndString<char> alias = InputText();
  if (m_pending || static_cast<int32_t>(alias.size()) < m_minLength) return;
  {
    CTndStageLock lock(m_stage);
    SObjects* o = Objects();
    if (o->submit != nullptr) o->submit->SetEnabled(false);
    o->input->SetFocused(false);
    o->input->SetEnabled(false);
  }
  m_lastError = CTndVariant();
  CTndVariant identity(TndVariantMap{});
  identity.SetKey("avatarid", m_selectedAvatar);
  identity.SetKey("alias", alias);
  m_poster->PostToAllWindows(VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED, identity);
  m_pending = true;
}

void CTndPokerLobbyFirstLoginView::ShowAliasError(const CTndVariant& details, bool withSuggestions) {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  o->edit->SetTextColor(m_errorColour);
  o->input->SetEnabled(true);
  SetShown(o->welcome, false);
  const CTndVariant* list = withSuggestions ? MemberPointer(details, "aliassuggestions") : nullptr;
  const size_t count = list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR ? list->Count() : 0;
  for (size_t i = 0; i < o->suggestions.size(); ++i) {
    const bool shown = i < count && list->GetVector()[i] != nullptr;
    if (shown && o->suggestions[i].text != nullptr) o->suggestions[i].text->SetText(list->GetVector()[i]->ToString());
    SetShown(o->suggestions[i].container, shown);
  }
  if (o->errorText != nullptr)
    o->errorText->SetText(
        Localized(count > 0 ? "identityCreation.aliasNotAvailableNotice" : "identityCreation.invalidAliasNotice"));
  SetShown(o->suggestionArea, count > 0);
  SetShown(o->errorArea, true);
}

void CTndPokerLobbyFirstLoginView::ShowError(const CTndVariant& payload) {
  const CTndVariant* code = MemberPointer(payload, "errorcode");
  if (code == nullptr) return;
  m_lastError = payload;
  const TTndString<char> errorCode = code->ToString();
  const CTndVariant* details = MemberPointer(payload, "details");
  const CTndVariant& noDetails = TndEmptyVariant();
  if (errorCode == "ALIAS_RESERVED") {
    ShowAliasError(details != nullptr ? *details : noDetails, true);
  } else if (errorCode == "INVALID_ALIAS") {
    ShowAliasError(noDetails, false);
  } else if (errorCode == "REGISTRATION_TIMEOUT") {
    SObjects* o = Objects();
    if (o != nullptr && o->root != nullptr) {
      CTndVariant box(TndVariantMap{});
      box.SetKey("text", Localized("lobby.firstLoginView.error.REGISTRATION_TIMEOUT"));
      CTndVariant buttons;
      buttons.SetUInt32(1);
      box.SetKey("buttons", buttons);
      CTndVariant result;
      result.SetOpaque(reinterpret_cast<std::uintptr_t>(&OnTimeoutBoxAnswered));
      box.SetKey("resultFunc", result);
      o->root->PostMessage(VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, box);
    }
    m_lastError = CTndVariant();
  }
}

int32_t CTndPokerLobbyFirstLoginView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SObjects* o = Objects();
  if (m_stage == nullptr || o == nullptr || o->root == nullptr) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_REGISTRATION_ERROR && m_shown) {
      m_pending = false;
      ShowError(data);
    }
    return -1;
  }
  const CDisplayObject* from = dynamic_cast<CDisplayObject*>(sender);
  if (id == kClick) {
    if (from == o->submit && from != nullptr) {
      Submit();
      return 0;
    }
    if (from == o->root) {
      CTndStageLock lock(m_stage);
      o->input->SetFocused(false);
      return 0;
    }
    for (const SSuggestion& suggestion : o->suggestions) {
      if (from == nullptr || from != suggestion.touch || suggestion.text == nullptr) continue;
      {
        CTndStageLock lock(m_stage);
        o->edit->SetText(suggestion.text->GetText());
      }
      OnAliasChanged();
    }
    return -1;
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
