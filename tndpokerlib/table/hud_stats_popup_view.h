#pragma once

#include <cstdint>

namespace tndpokerlib {

// What the table asks of its HUD statistics popup besides the common view
// operations: the player to show, the notes page, and whether the note
// editor holds the keyboard (the table's shortcuts stay off while it does).
// Message thread of the table window.
class ITndHUDStatsPopupView {
 public:
  virtual ~ITndHUDStatsPopupView() = default;

  // A negative index is ignored.
  virtual void SetPlayer(int32_t seatIndex) = 0;
  virtual void OpenNotesPage(bool focusEditor) = 0;
  virtual bool IsNoteEditorFocused() = 0;
};

}  // namespace tndpokerlib
