#pragma once

#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CEventListener;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {
class ITndCachedFilesService;
class ITndPokerCIPService;
}  // namespace tndpokerlib

// What the casino lobby and its pages take from the client; each member may
// answer null. TndMakeCIPLobbyServices fills it from the service container.
struct SCIPLobbyServices {
  std::function<tndpokerlib::ITndPokerCIPService*()> casino;
  std::function<tndpokerlib::ITndCachedFilesService*()> files;
  // The main window's juggler, where icon retries wait.
  std::function<libvint::IJuggler*()> juggler;
  // The container's listener that opens the touched object's link tag.
  std::function<std::shared_ptr<libvint::CEventListener>()> linkListener;
  std::function<bool(const TTndString<char>& linkId)> openLink;
  // The default localizer's text of a language id.
  std::function<TTndString<char>(const TTndString<char>& langId)> text;
  // The icon location the operator's configuration names; empty: the
  // definition's.
  std::function<TTndString<char>()> iconsLocation;
  // Whether a page entry's filter set passes.
  std::function<bool(const CTndVariant& filters)> filtersPass;
};

SCIPLobbyServices TndMakeCIPLobbyServices();
