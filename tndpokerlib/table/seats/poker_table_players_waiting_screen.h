#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerAvatar;
class ITndPokerDBCashGamesTable;
class ITndPokerDBPlayerProfileTable;
class ITndPokerDBSNGQueuesTable;

// The screen over a table that waits for players ("tablePlayersWaitingScreen"):
// a row of seat images showing taken seats "joinedPlayer" and open ones
// "waitingPlayer", the hero's avatar, how many players are missing, and the
// game's type and stakes. Configuration named by the root's tag
// "confVarName": "textures", "playerSeatsConf" (seat count -> image index
// per position), "waitingText" (table kind -> language id with {0}/{1}).
// Parts: the name + "QueueText", "GameInfoContainer", "GameTypeText",
// "GameStakeText", "HeroPlayer", "PlayerSit%d", "ButtonClose" (hidden).
// Owned by its table (shared); runs on the table window's message thread,
// refreshes under the stage lock. The data tables come from the data store.
class CTndPokerTablePlayersWaitingScreen : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  static constexpr int32_t kKindCash = 0;
  static constexpr int32_t kKindSitAndGo = 2;

  CTndPokerTablePlayersWaitingScreen();
  ~CTndPokerTablePlayersWaitingScreen() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // 108695 and 4108 refresh; never consumes.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void SetPlayerCounts(int32_t first, int32_t missing);
  virtual void SetTable(int32_t id, int32_t kind);
  virtual void SetSeatLimit(int32_t limit) { m_seatLimit = limit; }
  virtual void BuildLayout(libvint::IStage* stage);

  // The other names other pieces use.
  void SetMode(int32_t limit) { SetSeatLimit(limit); }
  // The tables the screen reads, in place of the data store's; not owned.
  void SetDataTables(ITndPokerDBSNGQueuesTable* queues, ITndPokerDBCashGamesTable* cashGames,
                     ITndPokerDBPlayerProfileTable* profile);
  int32_t GetSeatCount() const { return m_seatCount; }
  libvint::CImage* GetSeatImage(int32_t index) const;
  libvint::CTextField* GetQueueText() const;
  libvint::CTextField* GetGameTypeText() const;
  libvint::CTextField* GetGameStakeText() const;

 protected:
  struct SParts {
    virtual ~SParts() = default;

    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* queueText = nullptr;
    libvint::CDisplayObject* gameInfo = nullptr;
    libvint::CTextField* gameType = nullptr;
    libvint::CTextField* gameStake = nullptr;
    CTndPokerAvatar* hero = nullptr;
    std::vector<libvint::CImage*> seats;
  };

  virtual std::unique_ptr<SParts> CreatePartsRecord() { return std::make_unique<SParts>(); }
  virtual void OnLayoutBuilt(libvint::IStage*, SParts&) {}
  virtual void UpdateHeroAvatar();
  virtual void UpdateSeats();
  virtual void UpdateWaitingText();
  virtual void UpdateGameInfo();
  virtual void OnRefreshed() {}

  // What the format screens read of the base.
  SParts* CurrentParts() const { return m_current; }
  libvint::IStage* GetScreenStage() const { return m_stage; }
  const TTndString<char>& GetScreenName() const { return m_name; }

 private:
  void Refresh();
  void ReadSeatCount();
  TTndString<char> Text(const TTndString<char>& id) const;

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  int32_t m_seatCount = 0;
  int32_t m_kind = -1;
  TTndString<char> m_waitingTexture;
  TTndString<char> m_joinedTexture;
  CTndVariant m_seatLayouts;
  CTndVariant m_waitingTexts;
  int32_t m_id = 0;
  int32_t m_firstCount = -1;
  int32_t m_missingCount = -1;
  int32_t m_seatLimit = 0;
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_parts;
  SParts* m_current = nullptr;
  ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  ITndPokerDBPlayerProfileTable* m_profile = nullptr;
};

}  // namespace tndpokerlib
