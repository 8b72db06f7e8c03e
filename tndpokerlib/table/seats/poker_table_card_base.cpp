#include "tndpokerlib/table/seats/poker_table_card_base.h"

#include <cmath>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

constexpr const char* kNoCard = "none";
constexpr const char* kUnknown = "unknown";
constexpr int32_t kHandCursor = 3;
constexpr uint32_t kClick = 514;

// Ids 18 to 44, in order.
constexpr const char* kPropertyNames[] = {"card_x",          "card_y",           "card_z",
                                          "dealer_x",        "dealer_y",         "table_x",
                                          "table_y",         "card_scale",       "fliprotation",
                                          "card_rotation",   "perspective",      "card_revealed_x",
                                          "card_revealed_y", "card_dealt_scale", "card_scale_x",
                                          "card_scale_y",    "camera_from_x",    "camera_from_y",
                                          "camera_from_z",   "camera_to_x",      "camera_to_y",
                                          "camera_to_z",     "camera_rot_x",     "camera_rot_y",
                                          "camera_rot_z",    "enableDepthTest",  "z"};
constexpr int32_t kFirstId = libvint::CTweenAnimationLimited::kFirstDerivedPropertyId;
// The ids a definition may write by name: none of the read-only positions.
constexpr bool IsReadOnly(int32_t id) { return (id >= 21 && id <= 24) || (id >= 29 && id <= 31); }
constexpr bool IsIntegerProperty(int32_t id) {
  return id == 18 || id == 19 || id == 20 || (id >= 21 && id <= 24) || id == 29 || id == 30 || id == 44;
}

int32_t IdOf(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < std::size(kPropertyNames); ++i) {
    if (std::strcmp(kPropertyNames[i], name) == 0) return kFirstId + static_cast<int32_t>(i);
  }
  return -1;
}

int32_t IntOf(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_STRING ? std::atoi(value.GetStringRef().c_str()) : value.ToInt32();
}

float FloatOf(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_STRING ? static_cast<float>(std::atoi(value.GetStringRef().c_str()))
                                                     : value.ToFloat();
}

}  // namespace

CTndPokerTableCardBase::CTndPokerTableCardBase()
    : m_shadow(std::make_shared<libvint::CImage>()),
      m_face(std::make_shared<libvint::CImage>()),
      m_back(std::make_shared<libvint::CImage>()),
      m_highlight(std::make_shared<libvint::CImage>()) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetVisible(false);
  m_highlight->SetZ(0);
  CTndPokerTextureServices* textures = nullptr;
  if (TndQueryPokerService(kTndPokerTextureServicesGuid, &textures) && !textures->GetCardDeckName().empty()) {
    m_deckName = textures->GetCardDeckName();
  }
  ApplyBackTexture();
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
}

CTndPokerTableCardBase::~CTndPokerTableCardBase() = default;

void CTndPokerTableCardBase::SetAnimations(const CTndVariant* deal, const CTndVariant* dealFaceDown,
                                           const CTndVariant* fold, const CTndVariant* clear,
                                           const CTndVariant* reveal) {
  m_dealAnimation = deal;
  m_dealFaceDownAnimation = dealFaceDown;
  m_foldAnimation = fold;
  m_clearAnimation = clear;
  m_revealAnimation = reveal;
}

void CTndPokerTableCardBase::OnAddedToParent() {
  CTweenAnimationLimited::OnAddedToParent();
  if (m_imagesAdded) return;
  m_imagesAdded = true;
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) AddChild(image);
}

void CTndPokerTableCardBase::LoadDefinition(const CTndVariant& record) {
  if (TndRecord::MemberPointer(record, "tweens") != nullptr) {
    CTweenAnimationLimited::LoadDefinition(record);
  } else if (const CTndVariant* tag = TndRecord::MemberPointer(record, "tag")) {
    CTndVariant copy;
    copy.DeepCopyFrom(*tag);
    SetTag(copy);
  }
  const CTndVariant& tag = GetTag();
  if (const CTndVariant* brand = TndRecord::MemberPointer(tag, "brand");
      brand && brand->GetType() == CTndVariant::TYPE_STRING) {
    SetBrand(brand->GetStringRef());
  }
  const std::pair<const char*, libvint::CImage*> images[] = {
      {"face", m_face.get()}, {"back", m_back.get()}, {"highlight", m_highlight.get()}, {"shadow", m_shadow.get()}};
  for (const auto& [key, image] : images) {
    if (const CTndVariant* definition = TndRecord::MemberPointer(tag, key)) image->LoadDefinition(*definition);
  }
  if (const CTndVariant* offset = TndRecord::MemberPointer(tag, "highlight_card_offset")) {
    m_highlightOffset = TndViewReadInt(offset, m_highlightOffset);
  }
}

void CTndPokerTableCardBase::SetCard(const TTndString<char>& faceId, const libvint::SPoint& dealerPoint, bool faceDown,
                                     bool fold, bool animate) {
  const bool changed = faceId != m_faceId;
  m_faceId = faceId;
  if (faceId == kNoCard) {
    Clear(fold, animate);
    return;
  }
  if (faceId == kUnknown) {
    SetFlipRotation(0.0f);
  } else {
    ApplyFaceTexture();
  }
  if (!m_placed) {
    SetDealerPosition(dealerPoint);
    m_placed = true;
    m_dealtFaceDown = faceDown;
    Deal(faceDown, animate);
    for (const auto& image : {m_back, m_face, m_shadow}) image->SetVisible(true);
    return;
  }
  if (faceId == kUnknown) {
    if (m_animationState != kDeal) Deal(faceDown, animate);
    return;
  }
  if (changed) {
    Reveal(animate);
  } else if (m_dealtFaceDown && !m_turnedUp && !faceDown) {
    m_turnedUp = true;
    Reveal(animate);
  } else if (m_turnedUp) {
    SetFlipRotation(180.0f);
  } else {
    SetFlipRotation(faceDown ? 0.0f : 180.0f);
  }
}

void CTndPokerTableCardBase::ApplyFaceTexture() {
  if (m_faceId.empty() || m_faceId == kUnknown || m_faceId == kNoCard) return;
  m_face->SetTextureByName(m_deckName + "/card-" + m_faceId);
}

void CTndPokerTableCardBase::ApplyBackTexture() {
  TTndString<char> name = m_deckName + "/card-back";
  if (!m_brand.empty()) name += TTndString<char>::Format("-%s", m_brand.c_str());
  m_back->SetTextureByName(name);
}

void CTndPokerTableCardBase::SetDeck(const TTndString<char>& deck) {
  if (deck == m_deckName) return;
  m_deckName = deck;
  ApplyBackTexture();
  m_face->ClearTexture();
  ApplyFaceTexture();
}

void CTndPokerTableCardBase::SetBrand(const TTndString<char>& brand) {
  if (brand == m_brand) return;
  m_brand = brand;
  ApplyBackTexture();
}

void CTndPokerTableCardBase::Reset() {
  m_faceId = kNoCard;
  SetAlpha(0.0f);
  m_playing = false;
  m_animationState = kNoAnimation;
  m_placed = false;
  m_dealtFaceDown = false;
  m_turnedUp = false;
}

void CTndPokerTableCardBase::SetDealerPosition(const libvint::SPoint& point) {
  m_dealerX = point.x - GetX();
  m_dealerY = point.y - GetY();
}

bool CTndPokerTableCardBase::HasTweens(const CTndVariant* animation) {
  return animation != nullptr && animation->GetType() == CTndVariant::TYPE_VECTOR && animation->Count() > 0;
}

void CTndPokerTableCardBase::LoadAnimation(const CTndVariant* animation, EAnimationState state) {
  if (m_animationState == state || animation == nullptr) return;
  {
    const libvint::CTreeLock lock(*this);
    if (animation->GetType() == CTndVariant::TYPE_VECTOR) SetTweens(animation->GetVector());
  }
  m_animationState = state;
}

bool CTndPokerTableCardBase::AnimationsAllowed(bool consultSkip) const {
  if (m_table == nullptr) return true;
  return m_table->GetSettingsCache().IsCardMovementAnimations() && !(consultSkip && m_table->IsAnimationSkipped());
}

void CTndPokerTableCardBase::PlayFromStart() {
  SetCurrentFrame(0);
  Rewind();
  SetPlaying(true);
}

void CTndPokerTableCardBase::ReportEnded() {
  PostMessage(libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
  DispatchEventWith("animation_stop", false, nullptr);
}

void CTndPokerTableCardBase::EndAtOnce() {
  SetCurrentFrame(GetFrameCount());
  ReportEnded();
}

void CTndPokerTableCardBase::Deal(bool faceDown, bool animate) {
  if (GetStage() == nullptr) return;
  m_playing = false;
  const CTndVariant* animation =
      faceDown && m_dealFaceDownAnimation != nullptr ? m_dealFaceDownAnimation : m_dealAnimation;
  if (m_animationState != kDeal && animation != nullptr) LoadAnimation(animation, kDeal);
  m_animationState = kDeal;
  const bool tweens = HasTracks();
  if (tweens && animate && AnimationsAllowed(true)) {
    PlayFromStart();
    if (m_table != nullptr && m_sounds != nullptr && m_table->TakeDealSoundRequest()) m_sounds->PlayDealSound(this);
    return;
  }
  CTweenAnimationLimited::Stop();
  if (!tweens) {
    m_perspective = 0.0f;
    SetCardX(0);
    SetCardY(0);
    SetFlipRotation(faceDown ? 0.0f : 180.0f);
    ReportEnded();
    return;
  }
  EndAtOnce();
}

void CTndPokerTableCardBase::Reveal(bool animate) {
  if (GetStage() == nullptr) return;
  if (HasTweens(m_revealAnimation)) {
    CTweenAnimationLimited::Stop();
    LoadAnimation(m_revealAnimation, kReveal);
    if (animate && AnimationsAllowed(false)) {
      PlayFromStart();
    } else {
      EndAtOnce();
    }
    return;
  }
  CTweenAnimationLimited::Stop();
  SetCurrentFrame(GetFrameCount());
  if (m_dealtFaceDown && m_turnedUp) SetFlipRotation(180.0f);
}

void CTndPokerTableCardBase::Clear(bool fold, bool animate) {
  if (!m_placed) return;
  m_placed = false;
  m_dealtFaceDown = false;
  m_turnedUp = false;
  SetHighlighted(false);
  if (animate && AnimationsAllowed(true)) {
    m_playing = false;
    if (fold && m_animationState != kFold && m_foldAnimation != nullptr) {
      LoadAnimation(m_foldAnimation, kFold);
    } else if (m_animationState != kClear && m_clearAnimation != nullptr) {
      LoadAnimation(m_clearAnimation, kClear);
    }
    PlayFromStart();
    return;
  }
  m_face->SetVisible(false);
  m_face->ClearTexture();
  m_back->SetVisible(false);
  m_shadow->SetVisible(false);
}

void CTndPokerTableCardBase::SetCardX(int32_t x) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetX(x);
}

void CTndPokerTableCardBase::SetCardY(int32_t y) {
  m_cardY = y;
  m_shadow->SetY(y);
  for (const auto& image : {m_face, m_back, m_highlight}) image->SetY(y - m_lift);
}

void CTndPokerTableCardBase::SetCardZ(int32_t lift) { m_lift = lift; }

void CTndPokerTableCardBase::SetCardScale(float scale) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetScale3(scale, scale, scale);
}

void CTndPokerTableCardBase::SetCardScaleX(float scale) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetScaleX(scale);
}

void CTndPokerTableCardBase::SetCardScaleY(float scale) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetScaleY(scale);
}

void CTndPokerTableCardBase::SetCardRotation(float degrees) {
  for (const auto& image : {m_shadow, m_face, m_back, m_highlight}) image->SetRotation(degrees);
}

void CTndPokerTableCardBase::SetFlipRotation(float degrees) {
  if (m_faceId == kUnknown) degrees = 0.0f;
  m_flipRotation = degrees;
  m_back->SetRotationY(degrees);
  m_face->SetRotationY(degrees - 180.0f);
  m_highlight->SetRotationY(degrees - 180.0f);
  // Both sides stay drawn (the renderer culls no back faces): the side that
  // faces the viewer goes on top of the other.
  const bool faceUp = std::cos(degrees * 3.14159265f / 180.0f) < 0.0f;
  m_face->SetZOrder(faceUp ? 2 : 1);
  m_back->SetZOrder(faceUp ? 1 : 2);
}

void CTndPokerTableCardBase::SetHighlighted(bool on) {
  if (!on) {
    SetCardY(m_cardY);
  } else if (m_highlightOffset != 0 && !m_highlight->IsVisible()) {
    m_highlight->SetY(m_highlight->GetY() + m_highlightOffset);
    m_face->SetY(m_face->GetY() + m_highlightOffset);
  }
  m_highlight->SetVisible(on);
}

void CTndPokerTableCardBase::SetTouchable(bool touchable) {
  if (touchable != IsTouchable()) CTweenAnimationLimited::SetTouchable(touchable);
  if (touchable && !m_touchListener) {
    m_touchListener =
        libvint::CEventListener::Create("eventTouchEnd", [this](libvint::IEvent* event) { OnFaceTouchEnd(event); });
    for (const auto& image : {m_back, m_face}) {
      image->AddEventListener(m_touchListener);
      image->SetCursor(GetCursor() != 0 ? GetCursor() : kHandCursor);
    }
  }
  m_back->SetTouchable(touchable);
  m_face->SetTouchable(touchable);
}

void CTndPokerTableCardBase::OnFaceTouchEnd(libvint::IEvent* event) {
  if (event == nullptr || dynamic_cast<libvint::CDisplayObject*>(event->GetTarget()) == nullptr) return;
  const auto* data = static_cast<const CTndVariant*>(event->GetData());
  PostMessage(kClick, data != nullptr ? *data : CTndVariant());
  event->StopImmediatePropagation();
}

int32_t CTndPokerTableCardBase::GetPropertyId(const char* name) {
  const int32_t id = IdOf(name);
  return id >= 0 ? id : CTweenAnimationLimited::GetPropertyId(name);
}

bool CTndPokerTableCardBase::ReadProperty(int32_t id, CTndVariant& value) const {
  switch (id) {
    case 18:
      value.SetInt32(m_face->GetX());
      return true;
    case 19:
      value.SetInt32(m_face->GetY());
      return true;
    case 20:
      value.SetInt32(m_lift);
      return true;
    case 21:
      value.SetInt32(m_dealerX);
      return true;
    case 22:
      value.SetInt32(m_dealerY);
      return true;
    case 23:
      value.SetInt32(m_tableX);
      return true;
    case 24:
      value.SetInt32(m_tableY);
      return true;
    case 25:
    case 32:
      value.SetFloat(m_face->GetScaleX());
      return true;
    case 33:
      value.SetFloat(m_face->GetScaleY());
      return true;
    case 26:
      value.SetFloat(m_flipRotation);
      return true;
    case 27:
      value.SetFloat(m_face->GetRotation());
      return true;
    case 28:
      value.SetFloat(m_perspective);
      return true;
    case 29:
      value.SetInt32(m_revealedX);
      return true;
    case 30:
      value.SetInt32(m_revealedY);
      return true;
    case 31:
      value.SetFloat(m_dealtScale);
      return true;
    case 43:
      value.SetBool(m_face->IsDepthTest());
      return true;
    case 44:
      value.SetInt32(m_face->GetZ());
      return true;
    default:
      return false;
  }
}

bool CTndPokerTableCardBase::WriteProperty(int32_t id, const CTndVariant& value) {
  if (IsReadOnly(id)) return true;
  const int32_t whole = IntOf(value);
  const float number = FloatOf(value);
  switch (id) {
    case 18:
      SetCardX(whole);
      return true;
    case 19:
      SetCardY(whole);
      return true;
    case 20:
      SetCardZ(whole);
      return true;
    case 25:
      SetCardScale(number);
      return true;
    case 26:
      SetFlipRotation(number);
      return true;
    case 27:
      SetCardRotation(number);
      return true;
    case 28:
      m_perspective = number;
      return true;
    case 32:
      SetCardScaleX(number);
      return true;
    case 33:
      SetCardScaleY(number);
      return true;
    case 43:
      m_back->SetDepthTest(value.ToBool());
      m_face->SetDepthTest(value.ToBool());
      return true;
    case 44:
      m_back->SetZ(whole);
      m_face->SetZ(whole);
      return true;
    default:
      // The camera properties: accepted, no effect.
      return id >= 34 && id <= 42;
  }
}

bool CTndPokerTableCardBase::GetPropertyValue(int32_t id, libvint::CDisplayObject* target, CTndVariant& value) {
  if (id >= kFirstId && ReadProperty(id, value)) return true;
  if (id >= 34 && id <= 42) {
    value.SetFloat(0.0f);
    return true;
  }
  return CTweenAnimationLimited::GetPropertyValue(id, target, value);
}

bool CTndPokerTableCardBase::SetPropertyValue(int32_t id, libvint::CDisplayObject* target, const CTndVariant& value) {
  if (id >= kFirstId) return WriteProperty(id, value);
  return CTweenAnimationLimited::SetPropertyValue(id, target, value);
}

bool CTndPokerTableCardBase::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  const int32_t id = IdOf(name.c_str());
  if (id >= kFirstId && id <= 31) return ReadProperty(id, value);
  return CTweenAnimationLimited::GetProperty(name, value);
}

bool CTndPokerTableCardBase::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  const int32_t id = IdOf(name.c_str());
  if (id >= kFirstId && !IsReadOnly(id)) return WriteProperty(id, value);
  return CTweenAnimationLimited::SetProperty(name, value);
}

void CTndPokerTableCardBase::Rewind() {
  const int32_t start = m_backward ? m_duration : 0;
  const bool outer = m_walkingTracks;
  m_walkingTracks = true;
  for (auto& [id, track] : m_tracks) {
    CTndVariant value;
    if (!GetPropertyValue(id, this, value)) continue;
    track->ApplyAt(start, value);
    SetPropertyValue(id, this, value);
  }
  m_walkingTracks = outer;
  Invalidate(true);
}

void CTndPokerTableCardBase::Evaluate(int32_t previousTime) {
  const bool outer = m_walkingTracks;
  m_walkingTracks = true;
  for (auto& [id, track] : m_tracks) {
    CTndVariant value;
    if (!GetPropertyValue(id, this, value)) continue;
    if (track->EvaluateAt(m_currentTime, previousTime, m_backward, value)) SetPropertyValue(id, this, value);
  }
  m_walkingTracks = outer;
  Invalidate(true);
}

}  // namespace tndpokerlib
