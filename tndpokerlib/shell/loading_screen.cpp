#include "tndpokerlib/shell/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/core/istage.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iprogress_bar.h"

namespace tndpokerlib {

namespace {

std::shared_ptr<libvint::CDisplayObject> FindOnStage(libvint::IStage* stage, const char* name) {
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(name));
}

}  // namespace

CTndLoadingScreen::CTndLoadingScreen() = default;

CTndLoadingScreen::~CTndLoadingScreen() = default;

bool CTndLoadingScreen::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  auto parentObject = std::dynamic_pointer_cast<libvint::CDisplayObject>(parent);
  if (!parentObject) return false;
  std::shared_ptr<libvint::CDisplayObject> root = FindOnStage(parentObject->GetStage(), kRootName);
  if (!root) {
    CTndVariant* record = nullptr;
    const CTndVariant& definition = definitions.TryGet(kRootName, &record) ? *record : definitions;
    if (definition.GetType() != CTndVariant::TYPE_MAP) return false;
    libvint::CDisplayObjectsCreator* creator = m_creator;
    if (creator == nullptr) {
      libvint::CBoss* boss = libvint::CBoss::FindInstance();
      creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
    }
    if (creator == nullptr) return false;
    root = creator->CreateFromDefinition(definition);
    if (!root) return false;
    parentObject->AddChild(root, true);
  }
  const std::lock_guard lock(m_mutex);
  m_shown = false;
  m_progress = 0.0f;
  Attach(root);
  return true;
}

void CTndLoadingScreen::Attach(const std::shared_ptr<libvint::CDisplayObject>& root) {
  m_root = root;
  ApplyState();
}

void CTndLoadingScreen::ApplyState() {
  if (!m_root) return;
  m_root->SetVisible(m_shown);
  libvint::IStage* stage = m_root->GetStage();
  libvint::IDisplayObject* found =
      stage == nullptr ? nullptr : stage->FindObjectByNameUnder(kProgressBarName, m_root.get());
  auto* barObject = dynamic_cast<libvint::CDisplayObject*>(found);
  if (barObject == nullptr) return;
  auto* bar = static_cast<libvint::IProgressBar*>(barObject->QueryKind(libvint::kQueryKindProgressBar));
  if (bar != nullptr) bar->SetRatio(m_progress);
}

bool CTndLoadingScreen::IsShown() {
  const std::lock_guard lock(m_mutex);
  return m_shown;
}

bool CTndLoadingScreen::Show(bool show) {
  const std::lock_guard lock(m_mutex);
  if (!m_root || m_shown == show) return false;
  m_shown = show;
  m_root->SetVisible(show);
  return true;
}

void CTndLoadingScreen::SetOrientation(int32_t, int32_t) {}

void CTndLoadingScreen::Resize(int32_t, libvint::IStage* stage) {
  std::shared_ptr<libvint::CDisplayObject> root = FindOnStage(stage, kRootName);
  if (!root) return;
  const std::lock_guard lock(m_mutex);
  Attach(root);
}

std::shared_ptr<libvint::IDisplayObject> CTndLoadingScreen::GetRootObject() {
  const std::lock_guard lock(m_mutex);
  return m_root;
}

void CTndLoadingScreen::SetProgress(float ratio) {
  const std::lock_guard lock(m_mutex);
  m_progress = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
  ApplyState();
}

float CTndLoadingScreen::GetProgress() {
  const std::lock_guard lock(m_mutex);
  return m_progress;
}

}  // namespace tndpokerlib
