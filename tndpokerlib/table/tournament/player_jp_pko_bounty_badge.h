#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The bounty badge of a seat at a jackpot progressive-knockout table: no
// amount, only a background, an icon and a text image coloured by the
// player's bounty level ("defMttJpPkoBountyBadgeConfig"). A click posts
// 110360 for the bounty popup, which hides the badge of its seat while it
// is open (110361 / 110362). It binds to the seat's JP PKO bounty container
// and its children (one record per stage) and makes no objects. Owned by
// its tournament seat view; runs on the table window's message thread,
// every change under its stage's lock.
class CPlayerJPPKOBountyBadge : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  explicit CPlayerJPPKOBountyBadge(int32_t seatIndex);
  ~CPlayerJPPKOBountyBadge() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container);
  // A non-empty object shows the badge with that record; anything else hides it.
  virtual void Update(const CTndVariant& record);
  // Moves the container to its design place plus the offset.
  virtual void SetOffset(int32_t dx, int32_t dy);
  virtual bool BindLayout(libvint::IStage* stage, int32_t layout);
  // Colours the bound objects by the record's level.
  virtual void Refresh();

  // `definitions`: the table's named definition records.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t layout, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetSeatIndex() const { return m_seatIndex; }
  const CTndVariant& GetData() const { return m_data; }
  // False while the bounty popup of this seat is open.
  bool IsAllowed() const { return m_allowed; }
  // The container of the current layout (null before binding).
  std::shared_ptr<libvint::CDisplayObject> GetBoundContainer() const;

 private:
  struct SJpPkoBadgeLayout {
    std::shared_ptr<libvint::CDisplayObject> container;
    std::shared_ptr<libvint::CDisplayObject> background;
    std::shared_ptr<libvint::CDisplayObject> bountyIcon;
    std::shared_ptr<libvint::CDisplayObject> bountyText;
    int32_t x = 0;
    int32_t y = 0;
  };

  void SetContainerVisible(bool visible);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  int32_t m_seatIndex;
  CTndVariant m_data;
  bool m_allowed = true;
  // Copies of the configuration's lists (the table's records may be
  // replaced while the badge lives).
  CTndVariant m_backgroundColors;
  CTndVariant m_elementColors;
  CTndVariant m_childrenPatterns;
  std::map<libvint::IStage*, std::unique_ptr<SJpPkoBadgeLayout>> m_layouts;
  SJpPkoBadgeLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_container;
};

}  // namespace tndpokerlib
