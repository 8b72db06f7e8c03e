#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the clipboard's content lives: in memory for the whole program by
// default, or the display's shared clipboard that the window system's
// back-end brings (see UseClipboard). It keeps one content at a time, either
// text as UTF-16 units or raw 8-bit bytes; putting either replaces whatever
// was there. Any thread.
class IClipboard {
 public:
  virtual ~IClipboard() = default;

  // False when the clipboard cannot be written.
  virtual bool PutUnits(std::u16string_view units) = 0;
  virtual bool PutBytes(std::string_view bytes) = 0;
  // The content in that form; none when the clipboard holds the other form
  // or nothing.
  virtual std::optional<std::u16string> GetUnits() = 0;
  virtual std::optional<std::string> GetBytes() = 0;
  virtual void Empty() = 0;
};

}  // namespace platform

// The program's clipboard, as IClipboard describes it.
//   platform::clipboard::PutUnits(u"copied"); auto text = platform::clipboard::GetUnits();
namespace platform::clipboard {

bool PutUnits(std::u16string_view units);
bool PutBytes(std::string_view bytes);
std::optional<std::u16string> GetUnits();
std::optional<std::string> GetBytes();
void Empty();

// Makes the functions above use `store` (not owned, kept alive while in use)
// from now on; null returns to the in-memory clipboard.
void UseClipboard(IClipboard* store);

}  // namespace platform::clipboard
