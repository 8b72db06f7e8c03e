#include "tndpokerlib/promogames/promo_game_infobar_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kOpaque = 0xFF000000u;

class CStageLock {
 public:
  explicit CStageLock(libvint::IStage* stage) : m_object(dynamic_cast<libvint::CDisplayObject*>(stage)) {
    if (m_object != nullptr) m_object->Lock();
  }
  ~CStageLock() {
    if (m_object != nullptr) m_object->Unlock();
  }
  CStageLock(const CStageLock&) = delete;
  CStageLock& operator=(const CStageLock&) = delete;

 private:
  libvint::CDisplayObject* m_object;
};

void Rewind(libvint::IAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

void ToLastFrame(libvint::IAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(animation->GetFrameCount() > 0 ? animation->GetFrameCount() - 1 : 0);
}

void Replay(libvint::IAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
}

}  // namespace

CTndPromoGameInfobarCtrl::CTndPromoGameInfobarCtrl() = default;
CTndPromoGameInfobarCtrl::~CTndPromoGameInfobarCtrl() = default;

int32_t CTndPromoGameInfobarCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != kWmTimer || sender == nullptr || m_current == nullptr || sender != m_current->text) return -1;
  HideText();
  return 0;
}

bool CTndPromoGameInfobarCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                      const CTndVariant& definitions) {
  if (m_stage != nullptr || !root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  const CTndVariant* configuration = TndRecord::MemberPointer(definitions, (m_name + "Configuration").c_str());
  if (configuration != nullptr) {
    const CTndVariant* tweens = TndRecord::MemberPointer(*configuration, "infoPanelTweens");
    if (tweens != nullptr && TndRecord::IsMap(*tweens)) m_tweens.DeepCopyFrom(*tweens);
  }
  m_stage = root->GetStage();
  BindToStage(m_stage);
  return true;
}

bool CTndPromoGameInfobarCtrl::Show(bool show) {
  if (m_stage == nullptr || m_current == nullptr || show == m_visible) return false;
  const CStageLock lock(m_stage);
  if (show) BindToStage(m_stage);
  if (libvint::CDisplayObject* container = Container()) container->SetVisible(show);
  m_visible = show;
  return true;
}

void CTndPromoGameInfobarCtrl::SetOrientation(int32_t, int32_t) {
  m_relayout = true;
  if (!m_visible || m_current == nullptr) return;
  if (m_current->text != nullptr) m_savedTextColor = m_current->text->GetColor() & ~kOpaque;
  HideText();
  if (libvint::CDisplayObject* container = Container()) container->SetVisible(false);
}

void CTndPromoGameInfobarCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (m_visible && stage != nullptr) {
    const CStageLock lock(m_stage);
    BindToStage(stage);
    // The text shown again keeps the colour it had, one-shot colour included.
    m_nextTextColor = m_savedTextColor;
    m_nextColorArmed = true;
    const TTndString<char> key = m_tweenKey;
    if (!m_currentText.empty()) {
      ShowText(m_currentText, 0, false);
    } else if (!m_currentLangId.empty()) {
      ShowLangIdText(m_currentLangId, 0, false);
    }
    if (!key.empty()) {
      PlayInfoTweens(key, m_currentText);
    } else {
      ToLastFrame(m_current->textAnimation);
    }
    if (libvint::CDisplayObject* container = Container()) container->SetVisible(true);
  }
  m_relayout = false;
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoGameInfobarCtrl::GetRootObject() {
  return m_current != nullptr ? m_current->container.lock() : nullptr;
}

void CTndPromoGameInfobarCtrl::ShowText(const TTndString<char>& text, int32_t timeoutMs, bool animate) {
  Show(text, "", timeoutMs, animate);
}

void CTndPromoGameInfobarCtrl::ShowLangIdText(const TTndString<char>& languageId, int32_t timeoutMs, bool animate) {
  Show("", languageId, timeoutMs, animate);
}

void CTndPromoGameInfobarCtrl::Show(const TTndString<char>& text, const TTndString<char>& languageId, int32_t timeoutMs,
                                    bool animate) {
  if (m_stage == nullptr || m_current == nullptr || m_current->text == nullptr) return;
  const CStageLock lock(m_stage);
  Rewind(m_current->textAnimation);
  libvint::CTextField& field = *m_current->text;
  if (languageId.empty()) {
    field.SetLangIdText("");
    field.SetText(text);
  } else {
    field.SetText("");
    field.SetLangIdText(languageId);
  }
  field.SetColor(kOpaque | (m_nextColorArmed ? m_nextTextColor : m_textColor));
  m_nextColorArmed = false;
  field.SetVisible(true);
  field.SetTimer(timeoutMs < 1 ? 0 : timeoutMs, false);
  if (animate && m_current->textAnimation != nullptr) m_current->textAnimation->SetPlaying(true);
  m_currentText = text;
  m_currentLangId = languageId;
  m_tweenKey.clear();
}

void CTndPromoGameInfobarCtrl::HideText() {
  if (m_stage == nullptr || m_current == nullptr) return;
  const CStageLock lock(m_stage);
  Rewind(m_current->textAnimation);
  Rewind(m_current->backgroundAnimation);
  if (m_current->text == nullptr) return;
  m_current->text->SetText("");
  m_current->text->SetLangIdText("");
  m_current->text->SetTimer(0, false);
  m_current->text->SetVisible(false);
}

void CTndPromoGameInfobarCtrl::SetNextTextColor(uint32_t color) {
  const CStageLock lock(m_stage);
  m_nextTextColor = color & ~kOpaque;
  m_nextColorArmed = true;
}

void CTndPromoGameInfobarCtrl::SetTextColor(uint32_t color) {
  m_textColor = color & ~kOpaque;
  if (m_current != nullptr && m_current->text != nullptr) m_current->text->SetColor(kOpaque | m_textColor);
}

void CTndPromoGameInfobarCtrl::PlayInfoTweens(const TTndString<char>& tweenKey, const TTndString<char>& text) {
  if (m_current == nullptr) return;
  const CStageLock lock(m_stage);
  m_tweenKey = tweenKey;
  if (!text.empty() && m_current->text != nullptr) {
    m_current->text->SetText(text);
    m_currentText = text;
  }
  bool backTweened = false;
  bool textTweened = false;
  if (TndRecord::IsMap(m_tweens) && !tweenKey.empty()) {
    const CTndVariant* back = TndRecord::MemberPointer(m_tweens, ("back" + tweenKey).c_str());
    if (back != nullptr && m_current->backgroundTween != nullptr) {
      Rewind(m_current->backgroundAnimation);
      m_current->backgroundTween->SetTweensVariant(*back);
      backTweened = true;
    }
    const CTndVariant* front = TndRecord::MemberPointer(m_tweens, ("text" + tweenKey).c_str());
    if (front != nullptr && m_current->textTween != nullptr) {
      Rewind(m_current->textAnimation);
      m_current->textTween->SetTweensVariant(*front);
      textTweened = true;
    }
  }
  if (backTweened) {
    m_relayout ? ToLastFrame(m_current->backgroundAnimation) : Replay(m_current->backgroundAnimation);
    if (m_current->background != nullptr) m_current->background->SetVisible(true);
  }
  if (textTweened) {
    m_relayout ? ToLastFrame(m_current->textAnimation) : Replay(m_current->textAnimation);
    if (m_current->text != nullptr) m_current->text->SetVisible(true);
  }
  if (libvint::CDisplayObject* container = Container()) container->SetVisible(true);
  m_visible = true;
}

void CTndPromoGameInfobarCtrl::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SRecord>& slot = m_records[stage];
  if (!slot) {
    slot = std::make_unique<SRecord>();
    slot->container = stage->FindObjectByNameShared(m_name);
    slot->background = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + "Background"));
    if (slot->background != nullptr) {
      libvint::IDisplayObject* animation = stage->FindObjectByName(m_name + "AnimationBackground");
      slot->backgroundAnimation = dynamic_cast<libvint::IAnimation*>(animation);
      slot->backgroundTween = dynamic_cast<libvint::ITweenAnimation*>(animation);
    }
    libvint::IDisplayObject* animation = stage->FindObjectByName(m_name + "AnimationText");
    slot->textAnimation = dynamic_cast<libvint::IAnimation*>(animation);
    slot->textTween = dynamic_cast<libvint::ITweenAnimation*>(animation);
    slot->text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(m_name + "TextMessage"));
  }
  m_current = slot.get();
  if (m_current->text != nullptr && !m_colorTaken) {
    m_textColor = m_current->text->GetColor() & ~kOpaque;
    m_colorTaken = true;
  }
}

libvint::CDisplayObject* CTndPromoGameInfobarCtrl::Container() const {
  if (m_current == nullptr) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(m_current->container.lock().get());
}

}  // namespace tndpokerlib
