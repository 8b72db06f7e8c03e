#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// The pictures of a panel that is seldom open (a break popup, a tiling
// grid): decoded when the panel shows rather than with its window, and let
// go when the last open panel of the process that holds them closes, so that
// a window that only sits idle keeps none of them. The records the assets
// manager lacks are loaded under the group (the panel kind's own name), so
// that letting go removes only what the panels loaded, never a picture
// another part of the client had loaded first. Panels of several windows
// share the group: the holds are counted across the process. Owned by the
// panel; Hold, IsLoadEnd and Release on the panel's window thread.
//   m_pictures = std::make_unique<CTndPanelTextures>("breakPopup", records);
//   if (m_pictures->Hold(stage)) root->SetVisible(true);       // else wait
//   if (m_pictures->IsLoadEnd(id, data)) root->SetVisible(true);
//   m_pictures->Release();                                      // on close
class CTndPanelTextures {
 public:
  // `records`: a vector of texture records {"id", "file", ...}; copied.
  CTndPanelTextures(TTndString<char> group, const CTndVariant& records);
  // Lets a hold go.
  ~CTndPanelTextures();
  CTndPanelTextures(const CTndPanelTextures&) = delete;
  CTndPanelTextures& operator=(const CTndPanelTextures&) = delete;

  // Takes a hold (once; a second call only checks) and loads what is
  // missing, its end posted to the stage's object (IsLoadEnd). True when
  // every picture is in already, or when nothing can load them (no assets
  // manager): the panel then shows at once as it always did.
  bool Hold(libvint::IStage* stage);
  // True when the message is the end of this panel's load, posted by its
  // loader (completed, cancelled or refused): the panel shows then, with
  // whatever did load.
  bool IsLoadEnd(uint32_t id, const CTndVariant& data);
  // Lets the hold go; the last hold of the group removes the group's
  // pictures from the assets manager. Nothing when not held.
  void Release();
  bool IsHeld() const { return m_held; }
  bool IsLoading() const { return m_loader != nullptr; }
  const TTndString<char>& GetGroup() const { return m_group; }
  // Whether the assets manager holds every picture of the records.
  bool AreLoaded() const;
  // The holds the panels of the process have on the group.
  static int32_t CountHolds(const TTndString<char>& group);

 private:
  void KeepPicturesOfTheLastClose();

  TTndString<char> m_group;
  CTndVariant m_records;
  bool m_held = false;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  // Loads cancelled by a close, kept until their end arrives, so that a
  // later load never has the address their late end message names.
  std::vector<std::unique_ptr<CCachedAssetsLoadingHelper>> m_cancelled;
};

}  // namespace tndpokerlib
