#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// What the leaderboards page asks of its list of the player's leaderboards:
// a click on a row posts VRM_TNDPOKERLIB_LEADERBOARD_SELECTION. HideRoot
// hides it for an orientation change; SetOrientation(o, stage) rebinds it
// and shows it again when it was shown. Owned by the leaderboards page;
// message thread, Show from the render thread's slide handlers with the
// stage locked.
class ILeaderboardsPromoViewContextPage : public libvint::IWindowMessageCallback {
 public:
  ~ILeaderboardsPromoViewContextPage() override = default;

  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
                      const CTndVariant& customData) = 0;
  virtual bool Show(bool show) = 0;
  virtual bool IsShown() = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetRootObject() = 0;
  virtual void HideRoot() = 0;
  virtual void SetOrientation(uint32_t orientation, libvint::IStage* stage) = 0;
  virtual int32_t GetLeaderboardCount() = 0;
  // False, `out` untouched, outside the list.
  virtual bool GetLeaderboard(int32_t index, STndPokerDBLeaderboardRecord& out) = 0;
};

// One leaderboard's page under the page switch, pointed at a leaderboard by
// its id. Same owner, threads and orientation pair as the context page.
class ILeaderboardsPromoViewDetailsPage : public libvint::IWindowMessageCallback {
 public:
  ~ILeaderboardsPromoViewDetailsPage() override = default;

  virtual bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
                      const CTndVariant& customData) = 0;
  virtual void SetLeaderboardId(const TTndString<char>& id) = 0;
  virtual bool Show(bool show) = 0;
  virtual bool IsShown() = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetRootObject() = 0;
  virtual void HideRoot() = 0;
  virtual void SetOrientation(uint32_t orientation, libvint::IStage* stage) = 0;
};

}  // namespace tndpokerlib
