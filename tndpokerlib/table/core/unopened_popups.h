#pragma once

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// Hides the table's popups that open only when the player asks for them
// (the chat, the hand rankings, the tables' tiling), the disconnection
// indicator its view alone shows and the compliance bar the jurisdiction
// shows, on a stage just made
// from a table definition: definitions cannot hide an object, and a popup
// that stood shown would cover the table until first opened and closed.
// The caller holds the stage's lock; runs on the thread that builds it.
void TndHideUnopenedTablePopups(libvint::IStage& stage);

}  // namespace tndpokerlib
