#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Member;
using TndRecord::Text;

constexpr uint32_t kClick = 514;
constexpr int32_t kListTweenMs = 150;

CDisplayObject* ChildAt(const CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const TTndString<char>& path = Text(Member(patterns, key));
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

CPopupAvatarSelector::CPopupAvatarSelector() {
  m_profile = FindTable<ITndPokerDBPlayerProfileTable>(TndGetPokerDataStore(), kPlayerProfileTableGuid);
  m_session = FindTable<ITndPokerTokenData>(TndGetPokerDataStore(), kPokerTokenDataTableGuid);
}

CPopupAvatarSelector::~CPopupAvatarSelector() { DropTween(); }

std::shared_ptr<CPopupAvatarSelector> CPopupAvatarSelector::MakeHidden(libvint::IStage* stage,
                                                                       const TTndString<char>& popupName,
                                                                       const CTndVariant& definitions) {
  auto selector = std::make_shared<CPopupAvatarSelector>();
  if (!selector->Create(TndFindStageChildShared(stage, popupName, "AvatarSelector"), definitions)) return nullptr;
  selector->Show(false);
  return selector;
}

void CPopupAvatarSelector::DropTween() {
  std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
  if (!m_tween) return;
  // The tween's end must not reach a selector that is gone or moved on.
  m_tween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
  m_tween.reset();
}

bool CPopupAvatarSelector::IsAnimating() const {
  std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
  return m_tween != nullptr;
}

libvint::IJuggler* CPopupAvatarSelector::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

bool CPopupAvatarSelector::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  m_name = root->GetName();
  AttachToStage(m_stage);
  ReloadIdentities();
  UpdateArrow();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CPopupAvatarSelector::GetRootObject() {
  SObjects* o = Objects();
  return o != nullptr && o->root != nullptr ? o->root->GetSharedPtr() : nullptr;
}

bool CPopupAvatarSelector::Bind(libvint::IStage* stage, SObjects& o) {
  o.root = TndFindStageChild(stage, m_name, "");
  if (o.root == nullptr) return false;
  const CTndVariant& patterns = Member(o.root->GetTag(), "objPatterns");
  if (!TndRecord::IsMap(patterns)) return true;
  o.plate = ChildAt(o.root, patterns, "plateTouchObj");
  if (o.plate != nullptr) o.plate->SetTouchable(true);
  o.arrow = ChildAt(o.root, patterns, "arrowIndicator");
  o.nickname = dynamic_cast<libvint::ITextField*>(ChildAt(o.root, patterns, "nicknameText"));
  o.avatar = dynamic_cast<CTndPokerAvatar*>(ChildAt(o.root, patterns, "avatarObj"));
  o.list = ChildAt(o.root, patterns, "avatarsContainer");
  // A new stage's list follows the selector's state, whatever its record held.
  if (o.list != nullptr) {
    o.list->SetVisible(m_listOpen);
    o.list->SetScaleY(m_listOpen ? 1.0f : 0.0f);
  }
  if (const CTndVariant* offline = TndRecord::MemberPointer(patterns, "selectionOfflineMode"))
    SetOfflineSelection(offline->ToBool());
  if (const CTndVariant* close = TndRecord::MemberPointer(patterns, "closeAvatarsListAfterSelection"))
    m_closeAfterSelection = close->ToBool();
  CDisplayObject* parent = ChildAt(o.root, patterns, "avatarsPlaceholderContainer");
  if (parent == nullptr) parent = o.list;
  if (parent == nullptr) return true;
  const int32_t n = parent->GetNumChildren();
  if (n > 0 && m_displayed.empty()) m_displayed.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    SItem item;
    item.object = dynamic_cast<CDisplayObject*>(parent->GetChildAt(i).get());
    if (item.object != nullptr) {
      const CTndVariant& itemPatterns = Member(item.object->GetTag(), "objPatterns");
      item.avatar = dynamic_cast<CTndPokerAvatar*>(ChildAt(item.object, itemPatterns, "avatarTexture"));
      item.text = dynamic_cast<libvint::ITextField*>(ChildAt(item.object, itemPatterns, "nicknameText"));
      item.object->SetTouchable(true);
    }
    o.items.push_back(item);
  }
  return true;
}

void CPopupAvatarSelector::AttachToStage(libvint::IStage* stage) {
  if (stage != nullptr) m_objects.Bind(stage, [&](SObjects& objects) { return Bind(stage, objects); });
}

void CPopupAvatarSelector::ReloadIdentities() {
  if (m_profile == nullptr) return;
  m_avatarId = m_profile->GetAvatarId();
  m_alias = m_profile->GetAlias();
  m_identities.clear();
  for (const __SPlayerIdentityRecord__& identity : m_profile->GetIdentities())
    m_identities.push_back({identity.avatarId, identity.alias});
  UpdateDisplay();
}

void CPopupAvatarSelector::UpdateDisplay() {
  if (m_profile == nullptr) return;
  const size_t others = m_identities.empty() ? 0 : m_identities.size() - 1;
  if (others != m_otherIdentities) {
    m_otherIdentities = others;
    UpdateArrow();
  }
  SObjects* o = Objects();
  if (o == nullptr) return;
  // Locked, the plate keeps the seated identity.
  if (m_locked && !m_fixedAlias.empty()) {
    ShowFixedOnPlate();
  } else {
    if (o->avatar != nullptr) o->avatar->SetAvatarId(static_cast<uint32_t>(m_avatarId));
    if (o->nickname != nullptr) o->nickname->SetText(m_alias);
  }
  const int64_t maximum = m_session != nullptr ? static_cast<int64_t>(m_session->GetMaxIdentities()) : 0;
  // Entries are sized by the first stage's items; never index beyond either.
  const size_t slots = std::min(o->items.size(), m_displayed.size());
  const size_t limit = std::min(static_cast<size_t>(std::max<int64_t>(maximum, 1) - 1), slots);
  size_t i = 0;
  for (const SIdentity& identity : m_identities) {
    if (i >= limit) break;
    if (identity.alias == m_alias) continue;
    m_displayed[i] = identity;
    SItem& item = o->items[i];
    if (item.avatar != nullptr) item.avatar->SetAvatarId(static_cast<uint32_t>(identity.avatarId));
    if (item.text != nullptr) item.text->SetText(identity.alias);
    TndSetShown(item.object, true);
    ++i;
  }
  for (; i < slots; ++i) {
    TndSetShown(o->items[i].object, false);
    m_displayed[i] = SIdentity();
  }
  if (o->plate != nullptr) o->plate->SetTouchable(PlateTouchable());
}

void CPopupAvatarSelector::UpdateArrow() {
  SObjects* o = Objects();
  if (o == nullptr || o->arrow == nullptr) return;
  if (!m_locked) o->arrow->SetRotation(m_listOpen ? 180.0f : 0.0f);
  o->arrow->SetVisible(PlateTouchable());
}

void CPopupAvatarSelector::ToggleList() {
  SObjects* o = Objects();
  if (m_locked || o == nullptr || o->list == nullptr || IsAnimating()) return;
  m_listOpen = !m_listOpen;
  if (m_listOpen) {
    CTndStageLock lock(m_stage);
    o->list->SetVisible(true);
    o->list->SetScaleY(0.0f);
  }
  auto tween = std::make_shared<libvint::CTween>(o->list->GetSharedPtr(), kListTweenMs, "linear");
  CTndVariant end;
  end.SetFloat(m_listOpen ? 1.0f : 0.0f);
  tween->Animate("scaley", end);
  tween->SetOnComplete(TndWhileAlive(weak_from_this(), m_stage, &CPopupAvatarSelector::OnListAnimationComplete),
                       CTndVariant(m_listOpen));
  {
    std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
    m_tween = tween;
  }
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(tween);
  } else {
    tween->Finish();
  }
}

void CPopupAvatarSelector::OnListAnimationComplete(const CTndVariant&) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_tweenMutex);
    m_tween.reset();
  }
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o != nullptr) TndSetShown(o->list, m_listOpen);
  UpdateArrow();
}

void CPopupAvatarSelector::CloseList() {
  if (m_listOpen) ToggleList();
}

void CPopupAvatarSelector::Refresh() {
  CloseList();
  ReloadIdentities();
}

int32_t CPopupAvatarSelector::GetAvatarId() const {
  return m_locked && m_fixedAvatarId > 0 ? m_fixedAvatarId : m_avatarId;
}

void CPopupAvatarSelector::SelectListItem(size_t index) {
  if (m_locked || m_otherIdentities == 0 || index >= m_displayed.size()) return;
  const SIdentity entry = m_displayed[index];
  if (m_offlineSelection) {
    CTndStageLock lock(m_stage);
    m_avatarId = entry.avatarId;
    m_alias = entry.alias;
    UpdateDisplay();
  } else if (TndSendSetIdentity(entry.alias)) {
    // Every identity switch the player makes is remembered with its time.
    TndStoreIdentityChangedAt();
  }
  if (m_closeAfterSelection) CloseList();
}

int32_t CPopupAvatarSelector::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SObjects* o = Objects();
  if (m_stage == nullptr || o == nullptr) return -1;
  if (sender != nullptr) {
    if (m_locked || id != kClick) return -1;
    if (o->plate != nullptr && sender == o->plate) {
      if (m_enabled && m_otherIdentities > 0) ToggleList();
      return 0;
    }
    if (!m_enabled || IsAnimating()) return -1;
    for (size_t i = 0; i < o->items.size(); ++i) {
      if (o->items[i].object != nullptr && sender == o->items[i].object) {
        SelectListItem(i);
        return 0;
      }
    }
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED && m_shown && !m_locked) {
    CTndStageLock lock(m_stage);
    ReloadIdentities();
  }
  return -1;
}

bool CPopupAvatarSelector::Show(bool show) {
  if (m_stage == nullptr || Objects() == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    AttachToStage(m_stage);
    ReloadIdentities();
  }
  CloseList();
  SObjects* o = Objects();
  TndSetShown(o->root, show);
  m_shown = show;
  return true;
}

void CPopupAvatarSelector::SetEnabled(bool enabled) {
  if (m_stage == nullptr || enabled == m_enabled) return;
  m_enabled = enabled;
  CTndStageLock lock(m_stage);
  CloseList();
}

void CPopupAvatarSelector::SetLocked(bool locked) {
  if (m_stage == nullptr || Objects() == nullptr || locked == m_locked) return;
  m_locked = locked;
  if (!locked && !m_fixedAlias.empty()) {
    m_fixedAlias.clear();
    m_fixedAvatarId = 0;
    Refresh();
  }
  CTndStageLock lock(m_stage);
  SObjects* o = Objects();
  if (o->plate != nullptr) o->plate->SetTouchable(PlateTouchable());
  CloseList();
  UpdateArrow();
}

void CPopupAvatarSelector::ShowFixedIdentity(const TTndString<char>& alias, int32_t avatarId) {
  if (!m_locked || alias.empty() || avatarId <= 0) return;
  if (alias == m_fixedAlias && avatarId == m_fixedAvatarId) return;
  m_fixedAlias = alias;
  m_fixedAvatarId = avatarId;
  ShowFixedOnPlate();
}

void CPopupAvatarSelector::ShowFixedOnPlate() {
  SObjects* o = Objects();
  if (o == nullptr) return;
  if (o->avatar != nullptr) o->avatar->SetAvatarId(static_cast<uint32_t>(m_fixedAvatarId));
  if (o->nickname != nullptr) o->nickname->SetText(m_fixedAlias);
}

void CPopupAvatarSelector::SetOrientation(int32_t, int32_t) {
  SObjects* o = Objects();
  if (!m_shown || o == nullptr) return;
  DropTween();
  CTndStageLock lock(m_stage);
  TndSetShown(o->root, false);
  if (o->list != nullptr) {
    o->list->SetVisible(false);
    o->list->SetScaleY(0.0f);
  }
}

void CPopupAvatarSelector::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  AttachToStage(stage);
  SObjects* o = Objects();
  if (o->list != nullptr) {
    o->list->SetScaleY(m_listOpen ? 1.0f : 0.0f);
    o->list->SetVisible(m_listOpen);
    UpdateArrow();
  }
  ReloadIdentities();
  TndSetShown(o->root, true);
}

}  // namespace tndpokerlib
