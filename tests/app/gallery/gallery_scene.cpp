#include "tests/app/gallery/gallery_scene.h"

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/x11_client_run.h"

COperatorDouble& CGalleryScene::Double() { return m_run.Client().Double(); }

libvint::IStage* CGalleryScene::Main() { return m_lobby == nullptr ? nullptr : m_lobby->GetMainStage(); }

libvint::IStage* CGalleryScene::Modal() { return m_lobby == nullptr ? nullptr : m_lobby->GetModalStage(); }

libvint::IWindow* CGalleryScene::TableWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IEngineWindows* windows = boss == nullptr ? nullptr : boss->GetWindowsManager();
  if (windows == nullptr) return nullptr;
  for (uint64_t i = windows->GetWindowsCount(); i > 1; --i) {
    libvint::IWindow* window = windows->GetWindowAt(i - 1);
    if (window != nullptr && window->GetStagesCount() > 0) return window;
  }
  return nullptr;
}

std::vector<libvint::IStage*> CGalleryScene::StagesOf(libvint::IWindow* window) {
  std::vector<libvint::IStage*> stages;
  if (window == nullptr) return stages;
  for (uint32_t i = 0; i < window->GetStagesCount(); ++i) {
    libvint::IStage* stage = window->GetStageAt(i);
    if (stage != nullptr && stage->IsActive()) stages.push_back(stage);
  }
  return stages;
}

libvint::IDisplayObject* CGalleryScene::TableShown(const std::string& name) {
  for (libvint::IStage* stage : StagesOf(TableWindow())) {
    if (libvint::IDisplayObject* found = CX11ClientRun::FindShownObject(stage, name)) return found;
  }
  return nullptr;
}

bool CGalleryScene::Shown(libvint::IStage* stage, const std::string& name) {
  return CX11ClientRun::FindShownObject(stage, name) != nullptr;
}

bool CGalleryScene::Click(libvint::IStage* stage, const std::string& name, int32_t child) {
  return stage != nullptr && m_run.ClickShown(stage, name, child);
}

bool CGalleryScene::ClickTable(const std::string& name) {
  for (libvint::IStage* stage : StagesOf(TableWindow())) {
    if (m_run.ClickShown(stage, name)) return true;
  }
  return false;
}

bool CGalleryScene::OpenMenuEntry(int32_t entry, const std::string& shown) {
  if (Shown(Main(), shown)) return true;
  auto* menu =
      dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(Main(), "lobbyMainSDIContainerMainMenu"));
  if (menu != nullptr && Every(30))
    Click(Main(), "lobbyMainSDIContainerMainMenu", entry - menu->GetFirstShownPosition());
  return false;
}

bool CGalleryScene::ClickUntilShown(libvint::IStage* stage, const std::string& name, libvint::IStage* on,
                                    const std::string& shown) {
  if (Shown(on, shown)) return true;
  if (Every(30)) Click(stage, name);
  return false;
}

void CGalleryScene::PostToLobby(uint32_t id, const std::string& key, int32_t value) {
  CTndVariant request(TndVariantMap{});
  request.SetKey(key.c_str(), value);
  CLobbyClientRun::MainWindow()->PostMessage(nullptr, id, request);
}
