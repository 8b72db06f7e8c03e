#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The plain bounty badge of a knockout tournament seat: the children of the
// seat's "bountyContainer" by index (0 background, 1 bounty icon, 2 the
// icon of bounties not paid in real money, 3 the amount text), laid out from
// the left and as wide as what they show. Binds to those objects (one record
// per stage) and makes none. Made through the seat child factory and owned
// by its seat view; runs on the table window's message thread, every change
// under its stage's lock.
class CPlayerBountyBadge : public ITndSeatBountyBadge {
 public:
  CPlayerBountyBadge();
  ~CPlayerBountyBadge() override;

  // `ignored`: the seat's definitions, which the badge does not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& ignored) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t layout, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) override;
  // An empty text hides the badge.
  virtual void Update(const TTndString<char>& text, bool notReal);
  virtual void SetOffset(int32_t dx, int32_t dy);
  virtual bool BindLayout(libvint::IStage* stage);

  // The seat view's names of the two above.
  void SetBounty(const TTndString<char>& text, bool notRealMoney) override { Update(text, notRealMoney); }
  void SetOffset(const libvint::SPoint& offset) override { SetOffset(offset.x, offset.y); }

  const TTndString<char>& GetText() const { return m_text; }
  bool IsNotReal() const { return m_notReal; }

 private:
  struct SBountyBadgeLayout {
    std::shared_ptr<libvint::CDisplayObject> container;
    std::shared_ptr<libvint::CDisplayObject> background;
    std::shared_ptr<libvint::CDisplayObject> icon;
    std::shared_ptr<libvint::CDisplayObject> extraIcon;
    std::shared_ptr<libvint::CTextField> text;
    int32_t x = 0;
    int32_t y = 0;
  };

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  std::map<libvint::IStage*, std::unique_ptr<SBountyBadgeLayout>> m_layouts;
  SBountyBadgeLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  TTndString<char> m_text;
  bool m_notReal = false;
};

}  // namespace tndpokerlib
