#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/service_trigger.h"

namespace tndpokerlib {

using TndPokerServiceFactory = std::function<std::shared_ptr<ITndPokerLibService>()>;

// One factory of the registry: the GUID its service is found by and the
// function that makes it.
struct STndPokerServiceFactoryEntry {
  std::string guid;
  TndPokerServiceFactory create;
};

// The services each subsystem offers, keyed by the moment the container
// creates them. Subsystems fill it from their Register... functions at
// start-up; the container reads it when a trigger comes. Thread-safe.
//   TndGetPokerServiceFactories().Register(ETndServiceTrigger::ContainerInit, kPoolGuid,
//                                          [] { return std::make_shared<CHttpListenerPoolService>(); });
class CTndPokerServiceFactories {
 public:
  // False for an empty GUID, an empty factory, or a GUID already registered
  // under any trigger (one GUID names one service).
  bool Register(ETndServiceTrigger trigger, const std::string& guid, TndPokerServiceFactory create);
  // The factories of the trigger, in the order of registration.
  std::vector<STndPokerServiceFactoryEntry> ForTrigger(ETndServiceTrigger trigger) const;
  void Clear();

 private:
  struct SEntry {
    ETndServiceTrigger trigger;
    STndPokerServiceFactoryEntry factory;
  };

  mutable std::mutex m_mutex;
  std::vector<SEntry> m_entries;
};

// The process-wide registry the default container reads.
CTndPokerServiceFactories& TndGetPokerServiceFactories();

}  // namespace tndpokerlib
