#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTalmirLobby;
class COperatorDouble;
class CX11ClientRun;

namespace libvint {
class IDisplayObject;
class IStage;
class IWindow;
}  // namespace libvint

// What a gallery row's step works with at each frame of the client's run:
// the lobby and its stages, the table windows, the frames since the row
// began (for its clicks a second apart), and the real clicks a player makes. Made by the gallery's run for
// each frame; used on the main thread inside the run's step.
//   [](CGalleryScene& scene) { return scene.ClickUntilShown(scene.Main(), "cashPlayPageButtonPlay", ...); }
class CGalleryScene {
 public:
  CGalleryScene(CX11ClientRun& run, CTalmirLobby* lobby, int32_t waited, bool first)
      : m_run(run), m_lobby(lobby), m_waited(waited), m_first(first) {}

  CX11ClientRun& Run() { return m_run; }
  COperatorDouble& Double();
  CTalmirLobby* Lobby() { return m_lobby; }
  libvint::IStage* Main();
  libvint::IStage* Modal();
  // The row's first step: where it drives the double once.
  bool First() const { return m_first; }
  // True once every `frames` frames: clicks are repeated a second apart,
  // since a control pressed before it took its state does nothing.
  bool Every(int32_t frames) const { return m_waited % frames == frames - 1; }

  // The newest table window (the lobby's is the first window), or null.
  static libvint::IWindow* TableWindow();
  // The window's active stages in draw order.
  static std::vector<libvint::IStage*> StagesOf(libvint::IWindow* window);
  // The first shown object of that name on the newest table's stages.
  libvint::IDisplayObject* TableShown(const std::string& name);
  bool Shown(libvint::IStage* stage, const std::string& name);

  // A real click at the middle of the shown object; false while none shows.
  bool Click(libvint::IStage* stage, const std::string& name, int32_t child = -1);
  bool ClickTable(const std::string& name);
  // The lobby main menu's entry (0 cash games, 1 sit-and-go, 2 tournaments,
  // 4 the jackpot games), clicked a second apart until `shown` shows on the
  // main stage; true then.
  bool OpenMenuEntry(int32_t entry, const std::string& shown);
  // The shown object clicked a second apart until `shown` shows on the
  // stage `on`; true then.
  bool ClickUntilShown(libvint::IStage* stage, const std::string& name, libvint::IStage* on, const std::string& shown);
  // Posts a lobby request to the main window, as the lobby's own views do.
  void PostToLobby(uint32_t id, const std::string& key, int32_t value);

 private:
  CX11ClientRun& m_run;
  CTalmirLobby* m_lobby;
  int32_t m_waited;
  bool m_first;
};
