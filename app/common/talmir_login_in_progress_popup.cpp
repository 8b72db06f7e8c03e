#include "app/common/talmir_login_in_progress_popup.h"

#include "app/common/view_root.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"

CTalmirLoginInProgressPopup::CTalmirLoginInProgressPopup() = default;

CTalmirLoginInProgressPopup::~CTalmirLoginInProgressPopup() = default;

bool CTalmirLoginInProgressPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant& definitions) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindOrBuildViewRoot(parent, definitions, kRootName, m_creator);
  if (!root) return false;
  const std::lock_guard lock(m_mutex);
  m_shown = false;
  Attach(root);
  return true;
}

void CTalmirLoginInProgressPopup::Attach(const std::shared_ptr<libvint::CDisplayObject>& root) {
  m_root = root;
  ApplyState();
}

void CTalmirLoginInProgressPopup::ApplyState() {
  m_root->SetVisible(m_shown);
  libvint::CDisplayObject* spinner = TalmirFindInView(m_root, kSpinnerName);
  auto* animation = spinner == nullptr
                        ? nullptr
                        : static_cast<libvint::IAnimation*>(spinner->QueryKind(libvint::kQueryKindAnimation));
  if (animation == nullptr) return;
  if (!m_shown) {
    animation->SetPlaying(false);
    return;
  }
  animation->SetRepeatCount(0);
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
}

bool CTalmirLoginInProgressPopup::IsShown() {
  const std::lock_guard lock(m_mutex);
  return m_shown;
}

bool CTalmirLoginInProgressPopup::Show(bool show) {
  const std::lock_guard lock(m_mutex);
  if (!m_root || m_shown == show) return false;
  m_shown = show;
  ApplyState();
  return true;
}

void CTalmirLoginInProgressPopup::SetOrientation(int32_t, int32_t) {}

void CTalmirLoginInProgressPopup::Resize(int32_t, libvint::IStage* stage) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindViewRootOnStage(stage, kRootName);
  if (!root) return;
  const std::lock_guard lock(m_mutex);
  Attach(root);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLoginInProgressPopup::GetRootObject() {
  const std::lock_guard lock(m_mutex);
  return m_root;
}
