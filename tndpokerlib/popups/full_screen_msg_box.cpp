#include "tndpokerlib/popups/full_screen_msg_box.h"

#include <utility>

#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kLeftButtonUp = 514;

libvint::CDisplayObject* AsDisplayObject(libvint::IDisplayObject* object) {
  return dynamic_cast<libvint::CDisplayObject*>(object);
}

void SetVisible(libvint::IDisplayObject* object, bool visible) {
  if (libvint::CDisplayObject* display = AsDisplayObject(object)) display->SetVisible(visible);
}

// The object at the pattern's path, shown exactly when `text` is not empty
// and given it when it is a text field.
libvint::IDisplayObject* ApplyText(libvint::IDisplayObject* box, const CTndVariant& patterns, const char* key,
                                   const TTndString<char>& text) {
  CTndVariant* path = nullptr;
  if (!patterns.TryGet(key, &path)) return nullptr;
  libvint::IDisplayObject* object = libvint::TndGetChildByIndexPath(box, path->ToString()).get();
  libvint::CDisplayObject* display = AsDisplayObject(object);
  if (display == nullptr) return object;
  if (!text.empty()) {
    if (auto* field = static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField))) {
      field->SetText(text);
    }
  }
  display->SetVisible(!text.empty());
  return object;
}

}  // namespace

CTndFullScreenMsgBox::CTndFullScreenMsgBox() = default;
CTndFullScreenMsgBox::~CTndFullScreenMsgBox() = default;

bool CTndFullScreenMsgBox::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (!parent || parent->GetStage() == nullptr || parent->GetName().empty()) return false;
  CTndStageLock lock(parent->GetStage());
  SetVisible(parent.get(), false);
  m_shown = false;
  ApplyContent(parent);
  m_stage = parent->GetStage();
  m_box = parent;
  m_boxName = parent->GetName();
  return true;
}

bool CTndFullScreenMsgBox::IsShown() { return m_shown; }

bool CTndFullScreenMsgBox::ShowMessage(const TTndString<char>& text, int32_t buttonCount,
                                       const TTndString<char>& footer, TCallback callback,
                                       const CTndVariant* userData) {
  const std::shared_ptr<libvint::IDisplayObject> box = m_box.lock();
  if (m_shown || !box) return false;
  m_text = text;
  m_footer = footer;
  m_buttonCount = buttonCount;
  m_callback = std::move(callback);
  m_userData = userData != nullptr ? CTndVariant().DeepCopyFrom(*userData) : CTndVariant();
  CTndStageLock lock(m_stage);
  ApplyContent(box);
  SetVisible(box.get(), true);
  m_shown = true;
  TndClearStageWindowValue(m_stage != nullptr ? &m_stage->GetStageObject() : nullptr);
  return true;
}

bool CTndFullScreenMsgBox::Show(bool show) {
  if (!show && m_shown) Hide();
  return false;
}

void CTndFullScreenMsgBox::Hide() {
  CTndStageLock lock(m_stage);
  if (const std::shared_ptr<libvint::IDisplayObject> box = m_box.lock()) SetVisible(box.get(), false);
  m_shown = false;
  m_buttons.clear();
  m_text.clear();
  m_footer.clear();
}

void CTndFullScreenMsgBox::SetOrientation(int32_t, int32_t) {}

void CTndFullScreenMsgBox::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  const std::shared_ptr<libvint::IDisplayObject> found = stage->FindObjectByNameShared(m_boxName);
  if (found) {
    m_box = found;
    if (m_shown) ApplyContent(found);
  }
  if (const std::shared_ptr<libvint::IDisplayObject> box = m_box.lock()) SetVisible(box.get(), m_shown);
}

std::shared_ptr<libvint::IDisplayObject> CTndFullScreenMsgBox::GetRootObject() { return m_box.lock(); }

int32_t CTndFullScreenMsgBox::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_stage == nullptr || id != kLeftButtonUp || sender == nullptr) return -1;
  int32_t index = -1;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i] == sender) index = static_cast<int32_t>(i);
  }
  if (index < 0) return -1;
  Hide();
  // Taken out first: the callback may show the next message, which stores
  // its own callback and data.
  TCallback callback = std::move(m_callback);
  m_callback = nullptr;
  CTndVariant userData = std::move(m_userData);
  m_userData = CTndVariant();
  if (callback) callback(index, userData);
  return 0;
}

void CTndFullScreenMsgBox::ApplyContent(const std::shared_ptr<libvint::IDisplayObject>& box) {
  libvint::CDisplayObject* display = AsDisplayObject(box.get());
  CTndVariant* patterns = nullptr;
  if (display == nullptr || !display->GetTag().TryGet("childrenPatterns", &patterns)) return;
  m_textObject = ApplyText(box.get(), *patterns, "text", m_text);
  m_footerObject = ApplyText(box.get(), *patterns, "textFooter", m_footer);
  CTndVariant* buttons = nullptr;
  if (!patterns->TryGet("buttons", &buttons) || buttons->GetType() != CTndVariant::TYPE_VECTOR) return;
  m_buttons.clear();
  for (const TndVariantPtr& path : buttons->GetVector()) {
    libvint::IDisplayObject* button =
        path ? libvint::TndGetChildByIndexPath(box.get(), path->ToString()).get() : nullptr;
    if (button == nullptr) continue;
    m_buttons.push_back(button);
    // Definitions carry no touch flag: a button is only a button when it takes the press.
    if (libvint::CDisplayObject* display = AsDisplayObject(button)) display->SetTouchable(true);
    SetVisible(button, static_cast<int64_t>(m_buttons.size()) <= m_buttonCount);
  }
}

}  // namespace tndpokerlib
