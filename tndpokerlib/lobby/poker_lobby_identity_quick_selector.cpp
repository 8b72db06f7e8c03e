#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/lobby/poker_lobby_identity_quick_selector.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/animation/tween.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;

constexpr uint32_t kClick = 514;

using TndRecord::MemberPointer;

// A record of a tag's "layoutChangeProperties" ("closed" or "opened").
CTndVariant ChangeRecord(const CDisplayObject* object, const char* state) {
  if (object == nullptr) return CTndVariant();
  const CTndVariant* changes = MemberPointer(object->GetTag(), "layoutChangeProperties");
  const CTndVariant* record = changes != nullptr ? MemberPointer(*changes, state) : nullptr;
  return record != nullptr ? *record : CTndVariant();
}

void Apply(CDisplayObject* object, const CTndVariant& record) {
  if (object != nullptr && record.GetType() == CTndVariant::TYPE_MAP && record.Count() > 0)
    object->LoadDefinition(record);
}

}  // namespace

CTndPokerLobbyIdentityQuickSelector::CTndPokerLobbyIdentityQuickSelector() {
  m_profile = FindTable<ITndPokerDBPlayerProfileTable>(TndGetPokerDataStore(), kPlayerProfileTableGuid);
  m_session = FindTable<ITndPokerTokenData>(TndGetPokerDataStore(), kPokerTokenDataTableGuid);
}

CTndPokerLobbyIdentityQuickSelector::~CTndPokerLobbyIdentityQuickSelector() {
  std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
  if (!m_tween) return;
  // The slide's end must not reach a selector that is gone.
  m_tween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
}

bool CTndPokerLobbyIdentityQuickSelector::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                 const CTndVariant&) {
  if (m_profile == nullptr || !root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_root = root;
  m_stage = root->GetStage();
  m_name = root->GetName();
  CTndStageLock lock(m_stage);
  AttachToStage(m_stage);
  if (Objects() != nullptr && Objects()->root != nullptr) {
    m_shown = false;
    Objects()->root->SetVisible(false);
  }
  return true;
}

bool CTndPokerLobbyIdentityQuickSelector::Bind(libvint::IStage* stage, SObjects& o) {
  o.root = TndFindStageChild(stage, m_name, "");
  if (o.root == nullptr) return false;
  o.openedIndicator = TndFindStageChild(stage, m_name, "CurrentIdentityOpenedIndicator");
  o.currentAvatar = dynamic_cast<CTndPokerAvatar*>(TndFindStageChild(stage, m_name, "CurrentAvatar"));
  o.currentContainer = TndFindStageChild(stage, m_name, "CurrentIdentityContainer");
  o.extraTouch = TndFindStageChild(stage, m_name, "CurrentIdentityContainerExtraTouchContainer");
  o.currentAlias = dynamic_cast<libvint::ITextField*>(TndFindStageChild(stage, m_name, "CurrentAlias"));
  o.highlight = TndFindStageChild(stage, m_name, "CurrentIdentityAliasHilghlight");
  o.editButton = TndFindStageChild(stage, m_name, "CurrentIdentityEditButton");
  o.popup = TndFindStageChild(stage, m_name, "Popup");
  o.cover = TndFindStageChild(stage, m_name, "PopupAnimationCover");
  o.avatarClosed = ChangeRecord(o.currentAvatar, "closed");
  o.avatarOpened = ChangeRecord(o.currentAvatar, "opened");
  o.extraClosed = ChangeRecord(o.extraTouch, "closed");
  o.extraOpened = ChangeRecord(o.extraTouch, "opened");
  if (o.currentContainer != nullptr)
    if (const CTndVariant* sets = MemberPointer(o.currentContainer->GetTag(), "avatarPlacementSets"))
      o.placementSets = *sets;
  if (o.popup != nullptr)
    if (const CTndVariant* time = MemberPointer(o.popup->GetTag(), "slideAnimationTime"))
      m_slideTimeMs = time->ToInt32();
  for (CDisplayObject* container : TndCollectNumberedChildren(stage, m_name, "IdentityContainer", 0)) {
    const std::string n = std::to_string(o.slots.size());
    SSlot slot;
    slot.container = container;
    slot.avatar = dynamic_cast<CTndPokerAvatar*>(TndFindStageChild(stage, m_name, ("IdentityAvatar" + n).c_str()));
    slot.add = TndFindStageChild(stage, m_name, ("IdentityAddButton" + n).c_str());
    slot.edit = TndFindStageChild(stage, m_name, ("IdentityEditButton" + n).c_str());
    slot.alias = dynamic_cast<libvint::ITextField*>(TndFindStageChild(stage, m_name, ("IdentityAlias" + n).c_str()));
    o.slots.push_back(std::move(slot));
  }
  // A new stage's parts follow the popup's state, whatever their records held.
  for (CDisplayObject* part : {o.highlight, o.editButton, o.popup, o.cover}) TndSetShown(part, m_popupOpen);
  TndSetShown(o.cover, false);
  // The objects it acts on when clicked take the pointer.
  if (o.editButton != nullptr) o.editButton->SetTouchable(true);
  for (const SSlot& slot : o.slots)
    for (CDisplayObject* target : {slot.container, slot.add, slot.edit})
      if (target != nullptr) target->SetTouchable(true);
  return true;
}

void CTndPokerLobbyIdentityQuickSelector::AttachToStage(libvint::IStage* stage) {
  if (stage != nullptr) m_bindings.Bind(stage, [&](SObjects& objects) { return Bind(stage, objects); });
}

libvint::IJuggler* CTndPokerLobbyIdentityQuickSelector::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

bool CTndPokerLobbyIdentityQuickSelector::IsSliding() const {
  std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
  return m_tween != nullptr;
}

void CTndPokerLobbyIdentityQuickSelector::Post(uint32_t id, const CTndVariant& data) {
  SObjects* o = Objects();
  if (o != nullptr && o->root != nullptr) o->root->PostMessage(id, data);
}

bool CTndPokerLobbyIdentityQuickSelector::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    CTndStageLock lock(m_stage);
    if (show) AttachToStage(m_stage);
    SObjects* o = Objects();
    if (o == nullptr || o->root == nullptr) return false;
    if (show) {
      ShowCurrentIdentity();
      UpdateTouchability();
      o->root->SetVisible(true);
    } else {
      o->root->SetVisible(false);
      if (m_popupOpen) {
        m_popupOpen = false;
        TndSetShown(o->popup, false);
      }
      m_creationViewOpen = false;
    }
  }
  Post(show ? VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_SHOWN : VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_VIEW_HIDDEN,
       CTndVariant());
  m_shown = show;
  return true;
}

void CTndPokerLobbyIdentityQuickSelector::ShowCurrentIdentity() {
  SObjects* o = Objects();
  if (o == nullptr) return;
  if (o->currentAvatar != nullptr) o->currentAvatar->SetAvatarId(static_cast<uint32_t>(m_profile->GetAvatarId()));
  if (o->currentAlias != nullptr) o->currentAlias->SetText(m_profile->GetAlias());
}

void CTndPokerLobbyIdentityQuickSelector::FillIdentityList() {
  SObjects* o = Objects();
  if (o == nullptr) return;
  const int64_t maximum = m_session != nullptr ? m_session->GetMaxIdentities() : 1;
  const size_t limit = static_cast<size_t>(std::max<int64_t>(maximum, 1) - 1);
  const TTndString<char> current = m_profile->GetAlias();
  size_t i = 0;
  for (const __SPlayerIdentityRecord__& identity : m_profile->GetIdentities()) {
    if (i >= o->slots.size() || i >= limit) break;
    if (identity.alias == current) continue;
    SSlot& slot = o->slots[i++];
    TndSetShown(slot.container, true);
    TndSetShown(slot.add, false);
    if (slot.avatar != nullptr) {
      slot.avatar->SetAvatarId(static_cast<uint32_t>(identity.avatarId));
      slot.avatar->SetVisible(true);
    }
    TndSetShown(slot.edit, true);
    if (slot.alias != nullptr) slot.alias->SetText(identity.alias);
    slot.free = false;
    slot.shownAlias = identity.alias;
  }
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  const TTndString<char> extra =
      localizer != nullptr ? localizer->GetText("identityCreation.label.extraIdentity", false) : TTndString<char>();
  for (; i < o->slots.size(); ++i) {
    SSlot& slot = o->slots[i];
    if (i >= limit) {
      TndSetShown(slot.container, false);
      continue;
    }
    TndSetShown(slot.container, true);
    TndSetShown(slot.add, true);
    if (slot.avatar != nullptr) {
      slot.avatar->ResetAvatar();
      slot.avatar->SetVisible(false);
    }
    TndSetShown(slot.edit, false);
    if (slot.alias != nullptr) slot.alias->SetText(extra);
    slot.free = true;
    slot.shownAlias.clear();
  }
}

void CTndPokerLobbyIdentityQuickSelector::TogglePopup(bool open) {
  if (open == m_popupOpen || IsSliding()) return;
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr || o->popup == nullptr) return;
  if (open) FillIdentityList();
  auto tween = std::make_shared<libvint::CTween>(o->popup->GetSharedPtr(), m_slideTimeMs, "linear");
  CTndVariant end;
  end.SetFloat(open ? 0.0f : -1.0f);
  tween->Animate("layout_marginBottom", end);
  tween->SetOnComplete(
      TndWhileAlive(weak_from_this(), m_stage, &CTndPokerLobbyIdentityQuickSelector::OnPopupAnimationComplete),
      CTndVariant(open));
  {
    std::lock_guard<std::recursive_mutex> tweenLock(m_tweenMutex);
    m_tween = tween;
  }
  TndSetShown(o->highlight, false);
  TndSetShown(o->editButton, false);
  TndSetShown(o->openedIndicator, false);
  TndSetShown(o->cover, true);
  o->popup->SetVisible(true);
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(tween);
  } else {
    tween->Finish();
  }
}

void CTndPokerLobbyIdentityQuickSelector::OnPopupAnimationComplete(const CTndVariant& open) {
  CTndStageLock lock(m_stage);
  {
    std::lock_guard<std::recursive_mutex> tweenLock(m_tweenMutex);
    m_tween.reset();
  }
  m_popupOpen = open.ToBool();
  ApplyOpenState();
  Post(m_popupOpen ? VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_OPENED : VRM_TNDPOKERLIB_IDENTITY_QUICK_SELECTOR_CLOSED,
       CTndVariant());
}

void CTndPokerLobbyIdentityQuickSelector::ApplyOpenState() {
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  TndSetShown(o->highlight, m_popupOpen);
  TndSetShown(o->editButton, m_popupOpen);
  TndSetShown(o->popup, m_popupOpen);
  TndSetShown(o->cover, false);
  UpdateTouchability();
  if (m_popupOpen) {
    ApplyAvatarPlacementSet(0, true);
    Apply(o->currentAvatar, o->avatarOpened);
    Apply(o->extraTouch, o->extraOpened);
  } else {
    Apply(o->currentAvatar, o->avatarClosed);
    ApplyAvatarPlacementSet(m_placementIndex, true);
    Apply(o->extraTouch, o->extraClosed);
  }
}

bool CTndPokerLobbyIdentityQuickSelector::ApplyAvatarPlacementSet(int32_t index, bool force) {
  SObjects* o = Objects();
  if (o == nullptr || index < 0 || o->placementSets.GetType() != CTndVariant::TYPE_VECTOR ||
      static_cast<size_t>(index) >= o->placementSets.Count())
    return false;
  if (o->currentAvatar == nullptr || (!force && o->popup != nullptr && o->popup->IsVisible())) return true;
  CTndStageLock lock(m_stage);
  const TndVariantPtr& record = o->placementSets.GetVector()[static_cast<size_t>(index)];
  if (record) Apply(o->currentAvatar, *record);
  return true;
}

void CTndPokerLobbyIdentityQuickSelector::SetAvatarPlacement(int32_t index) {
  ApplyAvatarPlacementSet(index, false);
  m_placementIndex = index;
}

void CTndPokerLobbyIdentityQuickSelector::UpdateTouchability() {
  SObjects* o = Objects();
  if (m_stage == nullptr || o == nullptr) return;
  if (o->currentAvatar != nullptr) o->currentAvatar->SetTouchable(!m_creationViewOpen);
  if (o->extraTouch != nullptr) o->extraTouch->SetTouchable(!m_creationViewOpen);
  TndSetShown(o->openedIndicator, !m_creationViewOpen && !m_popupOpen);
}

void CTndPokerLobbyIdentityQuickSelector::SetCurrentAvatarScale(float scale) {
  CTndStageLock lock(m_stage);
  if (SObjects* o = Objects(); o != nullptr && o->currentAvatar != nullptr) o->currentAvatar->SetScale(scale);
}

void CTndPokerLobbyIdentityQuickSelector::SetOrientation(int32_t, int32_t) {
  std::shared_ptr<libvint::CTween> running;
  {
    std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
    running = m_tween;
  }
  // A slide still running ends at once, posting its opened or closed message.
  if (running) running->Finish();
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o == nullptr) return;
  TndSetShown(o->root, false);
  if (o->currentAvatar != nullptr) m_savedAvatarScale = o->currentAvatar->GetScaleX();
}

void CTndPokerLobbyIdentityQuickSelector::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(m_stage);
  AttachToStage(stage);
  SObjects* o = Objects();
  if (o == nullptr || o->root == nullptr) return;
  ShowCurrentIdentity();
  FillIdentityList();
  if (o->popup != nullptr) {
    CTndVariant margin;
    margin.SetFloat(m_popupOpen ? 0.0f : -1.0f);
    o->popup->SetProperty("layout_marginBottom", margin);
  }
  ApplyOpenState();
  if (o->currentAvatar != nullptr) o->currentAvatar->SetScale(m_savedAvatarScale);
  TndSetShown(o->popup, m_popupOpen);
  o->root->SetVisible(true);
}

void CTndPokerLobbyIdentityQuickSelector::RequestEdit(const TTndString<char>& alias) {
  Post(VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST, alias.empty() ? CTndVariant() : CTndVariant(alias));
  TogglePopup(false);
}

bool CTndPokerLobbyIdentityQuickSelector::ContainsObject(libvint::IDisplayObject* object) {
  SObjects* o = Objects();
  if (object == nullptr || !m_popupOpen || o == nullptr) return false;
  const auto* target = dynamic_cast<CDisplayObject*>(object);
  if (target == o->extraTouch || target == o->currentAvatar || target == o->editButton) return true;
  return std::any_of(o->slots.begin(), o->slots.end(), [&](const SSlot& slot) {
    return target == slot.container || target == slot.edit || target == slot.add;
  });
}

int32_t CTndPokerLobbyIdentityQuickSelector::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant&) {
  SObjects* o = Objects();
  if (m_stage == nullptr || o == nullptr) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED) {
      if (m_shown) {
        CTndStageLock lock(m_stage);
        ShowCurrentIdentity();
        if (m_popupOpen) FillIdentityList();
      } else if (m_showOnProfileUpdate != 0) {
        Show(true);
      }
    } else if (id == VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED) {
      CTndStageLock lock(m_stage);
      FillIdentityList();
    } else if (id == VRM_TNDPOKERLIB_SHOW_IDENTITY_QUICK_SELECTOR && !m_popupOpen) {
      TogglePopup(true);
    }
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN || id == VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN) {
    m_creationViewOpen = id == VRM_TNDPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN;
    CTndStageLock lock(m_stage);
    UpdateTouchability();
    return -1;
  }
  if (id != kClick) return -1;
  const auto* from = dynamic_cast<CDisplayObject*>(sender);
  if (from == o->currentAvatar || from == o->extraTouch) {
    TogglePopup(!m_popupOpen);
    return 0;
  }
  if (from == o->editButton) {
    RequestEdit(m_profile->GetAlias());
    return 0;
  }
  // Clicks during a slide are refused.
  if (!m_popupOpen || IsSliding()) return -1;
  for (const SSlot& slot : o->slots) {
    if (from == slot.container) {
      if (slot.free) {
        Post(VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST, CTndVariant());
      } else {
        TndSendSetIdentity(slot.shownAlias);
        TndStoreIdentityChangedAt();
      }
      TogglePopup(false);
      return 0;
    }
    if (from == slot.edit && slot.edit != nullptr) {
      RequestEdit(slot.shownAlias);
      return 0;
    }
    if (from == slot.add && slot.add != nullptr) {
      RequestEdit("");
      return 0;
    }
  }
  return -1;
}

}  // namespace tndpokerlib
