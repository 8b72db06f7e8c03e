#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/client_log.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/window_message_callback.h"
#include "tests/support/fake_home.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib::testing {

inline std::string ToJson(const CTndVariant& value) {
  if (value.GetType() != CTndVariant::TYPE_MAP) return value.ToString();
  return TndObjectToJson(CTndObject(&value.GetMap()));
}

// The 108996 data as the classifier builds it: a shared record around the body.
inline CTndVariant ServerMessage(const std::string& body, bool handMsg = false, bool promoGame = false) {
  CTndVariant record(TndVariantMap{});
  record.SetKey("data", ParseJson(body));
  record.SetKey("handMsg", handMsg);
  if (promoGame) record.SetKey("promogameMsg", true);
  CTndVariant data;
  data.SetShared(TndMakeVariant(std::move(record)));
  return data;
}

// A reply the worker answers with 108708 carrying the marker: sent behind
// other messages, its post shows that the worker applied them.
inline CTndVariant MarkerMessage(const std::string& marker) {
  return ServerMessage(R"({"tags": ["getmoneyinplay", "ok"], "payLoad": {"moneyinplay": ")" + marker + R"("}})");
}

// Waits, without sleeping, until the condition holds; false after a generous time-out.
inline bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// One request to the loopback test server, waited for; the reply body, or
// "<failed>" when the request did not complete.
inline std::string HttpCall(const std::string& url, const std::string& postBody = "", bool post = false) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::string body = "<failed>";
  CTndHttpListener2 client;
  client.SetCompletedCallback([&](CTndHttpListener2* c, int32_t) {
    std::lock_guard<std::mutex> lock(mutex);
    body = c->GetResponseBody();
    finished = true;
    done.notify_all();
  });
  client.SetFailedCallback([&](CTndHttpListener2*, int32_t, int32_t) {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    done.notify_all();
  });
  if (post ? !client.Post(url, postBody) : !client.Get(url)) return body;
  std::unique_lock<std::mutex> lock(mutex);
  done.wait_for(lock, std::chrono::seconds(30), [&] { return finished; });
  return body;
}

// One numbered message as the store posted it.
struct SPosted {
  uint32_t id;
  bool mainWindowOnly;
  CTndVariant data;
};

// Records every post, from any thread; `onPost` runs on the posting thread.
class CRecordingPoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override { return Record(id, false, data); }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return Record(id, true, data); }

  std::vector<SPosted> Posted() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posted;
  }

  std::vector<SPosted> PostedWithId(uint32_t id) {
    std::vector<SPosted> matching;
    for (const SPosted& post : Posted())
      if (post.id == id) matching.push_back(post);
    return matching;
  }

  // Waits until a post satisfies the condition; false after a generous time-out.
  bool WaitFor(const std::function<bool(const SPosted&)>& condition) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const SPosted& post : m_posted)
        if (condition(post)) return true;
      return false;
    });
  }

  std::function<void(const SPosted&)> onPost;

 private:
  bool Record(uint32_t id, bool mainOnly, const CTndVariant& data) {
    SPosted post{id, mainOnly, CTndVariant().DeepCopyFrom(data)};
    if (onPost) onPost(post);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_posted.push_back(post);
    }
    m_changed.notify_all();
    return true;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SPosted> m_posted;
};

// Sends a marker behind what the store was sent and waits until its worker
// posted it; false after a generous time-out.
inline bool DrainStore(libvint::IWindowMessageCallback& store, CRecordingPoster& poster, const std::string& marker) {
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, MarkerMessage(marker));
  return poster.WaitFor([&](const SPosted& post) {
    return post.id == VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED && post.data.ToString() == marker;
  });
}

// A home of its own with "cache:" under it, a recording poster, a juggler the
// test drives, and command senders that count their calls.
class CDataStoreHarness {
 public:
  // The log's writer resolves paths too: its queued lines are written before the roots change.
  CDataStoreHarness() {
    CClientLog::GetInstance()->Flush();
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  ~CDataStoreHarness() {
    CClientLog::GetInstance()->Flush();
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  STndDataStoreContext Context() {
    STndDataStoreContext context;
    context.poster = &poster;
    context.mainJuggler = [this]() -> libvint::IJuggler* { return withJuggler ? &juggler : nullptr; };
    context.sendGetPlayerProfile = [this] { return ++profileRequests, true; };
    context.sendGetNotisCount = [this] { return ++notisCountRequests, true; };
    return context;
  }

  std::string CacheFile(const std::string& name) const {
    return CTndPathResolver::GetInstance()->GetCacheRoot() + name;
  }

  // Advances the juggler in frame-sized steps, as the render thread would.
  void Advance(int64_t milliseconds) {
    for (; milliseconds > 0; milliseconds -= 100) juggler.AdvanceTime(std::min<int64_t>(100, milliseconds));
  }

  CFakeHome home;
  CRecordingPoster poster;
  libvint::CJuggler juggler;
  bool withJuggler = true;
  std::atomic<int> profileRequests{0};
  std::atomic<int> notisCountRequests{0};
};

}  // namespace tndpokerlib::testing
