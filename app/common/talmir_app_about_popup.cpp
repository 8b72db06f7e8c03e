#include "app/common/talmir_app_about_popup.h"

#include "app/common/view_root.h"
#include "libvint/core/application.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

CTalmirAppAboutPopup::CTalmirAppAboutPopup() = default;

CTalmirAppAboutPopup::~CTalmirAppAboutPopup() { Detach(); }

bool CTalmirAppAboutPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                  const CTndVariant& definitions) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindOrBuildViewRoot(parent, definitions, kRootName, m_creator);
  if (!root) return false;
  const std::lock_guard lock(m_mutex);
  m_shown = false;
  Attach(root);
  return true;
}

void CTalmirAppAboutPopup::Attach(const std::shared_ptr<libvint::CDisplayObject>& root) {
  Detach();
  m_root = root;
  m_root->SetVisible(m_shown);
  TTndString<char> name;
  TTndString<char> version;
  TTndString<char> build;
  if (libvint::CApp* app = libvint::CApp::GetCurrent()) {
    app->GetAppName(name);
    app->GetVersion(version);
    app->GetBuildNumber(build);
  }
  TalmirSetViewText(m_root, kNameField, name);
  TalmirSetViewText(m_root, kVersionField, version);
  TalmirSetViewText(m_root, kBuildField, build);
  const std::weak_ptr<CTalmirAppAboutPopup> self = weak_from_this();
  m_closeButton.Bind(m_root, kCloseButton, [self] {
    if (const auto popup = self.lock()) popup->Show(false);
  });
}

void CTalmirAppAboutPopup::Detach() { m_closeButton.Unbind(); }

bool CTalmirAppAboutPopup::IsShown() {
  const std::lock_guard lock(m_mutex);
  return m_shown;
}

bool CTalmirAppAboutPopup::Show(bool show) {
  const std::lock_guard lock(m_mutex);
  if (!m_root || m_shown == show) return false;
  m_shown = show;
  m_root->SetVisible(show);
  return true;
}

void CTalmirAppAboutPopup::SetOrientation(int32_t, int32_t) {}

void CTalmirAppAboutPopup::Resize(int32_t, libvint::IStage* stage) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindViewRootOnStage(stage, kRootName);
  if (!root) return;
  const std::lock_guard lock(m_mutex);
  Attach(root);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirAppAboutPopup::GetRootObject() {
  const std::lock_guard lock(m_mutex);
  return m_root;
}

void CTalmirAppAboutPopup::CloseByOutsideTouch() { Show(false); }

bool CTalmirAppAboutPopup::ContainsObject(libvint::IDisplayObject* object) {
  const std::lock_guard lock(m_mutex);
  return TalmirViewContains(m_root, object);
}
