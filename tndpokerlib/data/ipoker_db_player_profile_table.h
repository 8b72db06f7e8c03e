#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

// One identity the player owns.
struct __SPlayerIdentityRecord__ {
  int32_t avatarId = 0;
  TTndString<char> alias;
};

// An earlier identity that still counts as the player's until its time.
struct __SPreviousPlayerIdentityRecord__ {
  TTndString<char> alias;
  int32_t avatarId = 0;
  // Seconds on the server clock; the alias counts as the player's before it.
  uint64_t validUntil = 0;
};

inline constexpr const char* kPlayerProfileTableGuid = "000cce6d-d3fc-4659-852a-39d5dcddfaf5";

// The player's poker identity: alias, avatar, owned identities, background
// and avatar catalogues with their locked and new marks. Any thread; lists
// come back as copies.
class ITndPokerDBPlayerProfileTable {
 public:
  virtual ~ITndPokerDBPlayerProfileTable() = default;

  virtual int32_t GetAvatarId() = 0;
  virtual TTndString<char> GetAlias() = 0;
  virtual int32_t GetBackgroundId() = 0;
  virtual std::vector<__SPlayerIdentityRecord__> GetIdentities() = 0;
  virtual std::vector<int32_t> GetBackgroundIds() = 0;
  virtual std::vector<int32_t> GetLockedBackgroundIds() = 0;
  virtual std::vector<int32_t> GetNewBackgroundIds() = 0;
  virtual std::vector<int32_t> GetAvatarIds() = 0;
  virtual std::vector<int32_t> GetLockedAvatarIds() = 0;
  virtual std::vector<int32_t> GetNewAvatarIds() = 0;
  virtual std::vector<int32_t> GetAvatarIdsList4() = 0;
  virtual uint32_t GetIdentityCount() = 0;
  virtual std::vector<__SPreviousPlayerIdentityRecord__> GetPreviousIdentities() = 0;
  virtual uint64_t GetIdentityCreationsLeft() = 0;
  virtual uint64_t GetIdentityCreationBlockedUntil() = 0;
};

}  // namespace tndpokerlib
