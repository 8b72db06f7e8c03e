#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"

namespace libvint {
class CDisplayObject;
class CImage;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTextureServices;

// The table's felt: up to three stacked images under "tableBackground" (one
// set per orientation, the fourth child kept as it is) textured with the six
// parts of a background id from the texture services, kept centred on the
// stage, the replaced background released; posts 108194 through the stage
// once a background is in place. One request at a time: the first answer
// while it is held wins. Owned by its table (made shared: the services'
// answer, on a loading thread, reaches it through a weak reference and takes
// the stage lock, under which the current and pending ids live). Root tag:
// "orientation" ("portrait" for a portrait layout).
class CTndPokerTableBackgroundCtrl : public ITndPokerTableBackgroundCtrl,
                                     public std::enable_shared_from_this<CTndPokerTableBackgroundCtrl> {
 public:
  static constexpr uint32_t kDefaultColor = 0xFFFFFFFF;

  CTndPokerTableBackgroundCtrl();
  ~CTndPokerTableBackgroundCtrl() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  virtual void SelectBackground(int32_t backgroundId);
  virtual void SetColor(uint32_t argb);
  // Every frame step and after a scale change: one lookup, two sizes, one move.
  virtual void Center();
  virtual void BuildLayout(const std::shared_ptr<libvint::CDisplayObject>& root);
  virtual void OnTexturesLoaded(const TTndTextureList& textures);
  virtual void ApplyTextures(const TTndTextureList& textures);

  void SetBackgroundId(int32_t backgroundId) override { SelectBackground(backgroundId); }
  // The current orientation's layout centred again on the stage's new size.
  void ReapplyBackground() override { Center(); }
  int32_t GetCurrentBackgroundId() const;
  int32_t GetPendingBackgroundId() const;
  // Image i (0 to 3) of an orientation's layout; null when missing.
  libvint::CImage* GetImage(int32_t orientation, int32_t index) const;
  // The services the control asks, in place of the container's; not owned.
  void SetTextureServices(CTndPokerTextureServices* services) { m_textures = services; }

 private:
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::array<std::shared_ptr<libvint::CImage>, 4> images;
  };

  SLayout* CurrentLayout();
  void Retexture(bool toLandscape);

  TTndString<char> m_rootName;
  // The window owns the stage; a texture answer can come after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  std::map<int32_t, SLayout> m_layouts;
  int32_t m_currentId = -1;
  int32_t m_pendingId = 0;
  uint32_t m_color = kDefaultColor;
  int32_t m_orientation = 2;
  CTndPokerTextureServices* m_textures = nullptr;
  TTndTexturesListener m_callback;
  bool m_texturesApplied = false;
  bool m_appliedInLandscape = true;
};

}  // namespace tndpokerlib
