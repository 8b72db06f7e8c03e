#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/string.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CListView;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

// The display objects of the lobby of one tournament on one stage, found by
// name (the root's name followed by a fixed suffix) once, when the view is
// first shown on that stage, and kept for the view's lifetime. Every entry may
// be missing; a text, image or list entry of another class counts as missing.
// Owned by the view; read and written with the stage locked.
struct SMttSpecificLobbyLayout {
  std::shared_ptr<libvint::CDisplayObject> root;
  std::unordered_map<std::string, std::shared_ptr<libvint::CDisplayObject>> objects;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> sortHeaders;
  std::vector<std::shared_ptr<libvint::CImage>> sortIndicators;
  // Display objects hold their listeners weakly.
  std::shared_ptr<libvint::CEventListener> linkListener;
  std::shared_ptr<libvint::CEventListener> readMoreListener;

  // Finds every object of the table under the root (itself found under
  // `parent`, or anywhere on the stage without one).
  void Find(libvint::IStage& stage, const TTndString<char>& rootName, const libvint::IDisplayObject* parent);

  libvint::CDisplayObject* Object(const char* suffix) const;
  libvint::CTextField* Text(const char* suffix) const;
  libvint::CImage* Image(const char* suffix) const;
  libvint::CListView* List(const char* suffix) const;
  // Nothing for a missing object.
  void SetVisible(const char* suffix, bool visible) const;
  void SetText(const char* suffix, const TTndString<char>& text) const;
  // The index of a sortable header; -1 for another object.
  int32_t SortHeaderIndex(const libvint::IDisplayObject* object) const;
};
