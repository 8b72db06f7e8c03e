#include "app/selectors/lobby_mtt_specific_view.h"

#include <utility>

namespace {

TLobbyMttSpecificViewFactory& Factory() {
  static TLobbyMttSpecificViewFactory factory;
  return factory;
}

}  // namespace

void TalmirSetLobbyMttSpecificViewFactory(TLobbyMttSpecificViewFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<ILobbyMttSpecificView> TalmirMakeLobbyMttSpecificView() { return Factory() ? Factory()() : nullptr; }

bool TalmirHasLobbyMttSpecificView() { return static_cast<bool>(Factory()); }
