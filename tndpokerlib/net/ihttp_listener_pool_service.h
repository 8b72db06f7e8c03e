#pragma once

#include <memory>

#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

// The service GUID the pool is found by in the service container.
inline constexpr const char* kHttpListenerPoolServiceGuid = "84593804-c401-4c60-82ef-12fa257b4b86";

// The pool every HTTP user takes its clients from. A client handed out
// belongs to the caller for as long as any copy of the pointer lives; once
// the last copy goes, the client makes no more callbacks (so that a freed
// holder is never called), finishes the requests it has and a callback
// already under way, and only then goes back to the pool.
//   IHttpListenerPoolService* pool = nullptr;
//   TndQueryPokerService(kHttpListenerPoolServiceGuid, &pool);
//   std::shared_ptr<CTndHttpListener2> client = pool->GetListener();
class IHttpListenerPoolService : public ITndPokerLibService {
 public:
  ~IHttpListenerPoolService() override = default;

  // A client nobody holds, reset and set up with the pool's settings, or a
  // new one when every client is in use; empty only when none can be had.
  // Any thread.
  virtual std::shared_ptr<CTndHttpListener2> GetListener() = 0;
  // The same into `listener`, which stays null (and false comes back) when
  // none can be had.
  virtual bool GetListener(std::shared_ptr<CTndHttpListener2>& listener) = 0;
};

}  // namespace tndpokerlib
