#pragma once

#include <functional>

namespace tndpokerlib {

class ITndNetMessagePoster;
class ITndPokerAppDB;

// What the client services take from the program around them: the data
// store, where their numbered messages go and the server commands they send.
// The client gives the container's store, the engine's windows and the
// connection's senders (TndDefaultClientServicesContext fills the last two);
// tests give a store of their own, a test window and counting senders.
struct STndClientServicesContext {
  // The data store, or null while there is none.
  std::function<ITndPokerAppDB*()> store;
  ITndNetMessagePoster* poster = nullptr;
  std::function<bool()> sendGetCgTickets;
  std::function<bool()> sendGetTourTickets;
};

// The engine's windows and the connection's senders, with `store`.
STndClientServicesContext TndDefaultClientServicesContext(std::function<ITndPokerAppDB*()> store);

}  // namespace tndpokerlib
