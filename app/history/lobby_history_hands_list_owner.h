#pragma once

#include <cstdint>

// What the played-hands list needs of the tab that shows it: the table type
// chosen there (money or credits in the rows) and word that a listing
// request ended. The list calls OnHandsRequestFinished from the HTTP worker
// with the tab's stage locked; the tab hands the rest to its message thread.
class ILobbyHistoryHandsListOwner {
 public:
  virtual ~ILobbyHistoryHandsListOwner() = default;

  // -1 none, 0 cash games, 1 tournaments, 2 sit-and-go, 3 jackpot sit-and-go.
  virtual int32_t GetTableType() = 0;
  virtual void OnHandsRequestFinished(bool failure) = 0;
};
