#pragma once

#include <cstdint>
#include <string>

class CGalleryScene;

// Steps the gallery's popup routes share, called at each frame of a row's
// step until they answer true; they click a second apart, as a player does
// once a control has taken its state.

// The object of that name shows on the lobby's main or modal stage.
bool LobbyShows(CGalleryScene& scene, const std::string& name);
// `control` clicked while the lobby's popup of that name shows (its close
// button, or the button that toggles it); true once it is gone. A click
// does not depend on which window has the keyboard, which a crawl moves.
bool CloseLobbyPopup(CGalleryScene& scene, const std::string& name, const std::string& control);
// As above, for a popup of the newest table window.
bool CloseTablePopup(CGalleryScene& scene, const std::string& name, const std::string& control);
// Esc pressed while the newest table window's popup of that name shows;
// true once it is gone.
bool EscapeTablePopup(CGalleryScene& scene, const std::string& name);
// The slide menu opened and its row of that lobby action clicked, the wheel
// bringing a row below the fold up, until `shown` shows on the modal stage.
bool SlideMenuAction(CGalleryScene& scene, int32_t action, const std::string& shown);
// The slide menu opened and its object of that name clicked until `shown`
// shows on the modal stage.
bool SlideMenuObject(CGalleryScene& scene, const std::string& name, const std::string& shown);
