#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system clipboard, held in memory for the whole program. It keeps one
// content at a time, either text as UTF-16 units or raw 8-bit bytes; putting
// either replaces whatever was there. Any thread.
//   platform::clipboard::PutUnits(u"copied"); auto text = platform::clipboard::GetUnits();
namespace platform::clipboard {

// False when the clipboard cannot be written (never in memory).
bool PutUnits(std::u16string_view units);
bool PutBytes(std::string_view bytes);
// The content in that form; none when the clipboard holds the other form
// or nothing.
std::optional<std::u16string> GetUnits();
std::optional<std::string> GetBytes();
void Empty();

}  // namespace platform::clipboard
