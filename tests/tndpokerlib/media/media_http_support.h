#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/net/http_call_recorder.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/net/http_listener2.h"

namespace mediatest {

// One request to the loopback server, waited for; the body of its answer.
inline std::string Fetch(const std::string& url, const std::string& postBody = {}, bool post = false) {
  CHttpCallRecorder recorder;
  tndpokerlib::CTndHttpListener2 client;
  recorder.Attach(client);
  if (post) {
    client.Post(url, postBody);
  } else {
    client.Get(url);
  }
  EXPECT_TRUE(recorder.WaitForCalls(1)) << url;
  return client.GetResponseBody();
}

// Sets what /etag-file/<name> serves.
inline void SetEtagFile(const CTestHttpServer& server, const std::string& name, const std::string& tag, int maxAge,
                        const std::string& body, const std::string& hold = {}) {
  std::string url = server.Url("/etag-file-set/" + name + "?tag=" + tag + "&max_age=" + std::to_string(maxAge));
  if (!hold.empty()) url += "&hold=" + hold;
  EXPECT_EQ(Fetch(url, body, true), "set\n");
}

// "{requests} {bodies}" of /etag-file/<name> so far.
inline std::string EtagCounts(const CTestHttpServer& server, const std::string& name) {
  const std::string json = Fetch(server.Url("/etag-file-count/" + name));
  const auto number = [&json](const char* key) {
    const size_t at = json.find(key);
    return at == std::string::npos ? std::string("?")
                                   : std::to_string(std::stoi(json.substr(at + std::string(key).size())));
  };
  return number("\"requests\": ") + " " + number("\"bodies\": ");
}

inline void Mark(const CTestHttpServer& server, const std::string& key) {
  EXPECT_EQ(Fetch(server.Url("/mark/" + key)), "marked\n");
}

// The answers of cached-file requests, with the thread each came on.
class CFileAnswers {
 public:
  struct SAnswer {
    std::string path;
    bool succeeded = false;
    void* userData = nullptr;
    std::thread::id thread;
  };

  tndpokerlib::ITndCachedFilesService::TCompletion Completion() {
    return [this](const tndpokerlib::STndRequestedCachedFileDataResponse& response) {
      // Notified under the lock: a test that sees its answers ends and
      // destroys this while a notify after the unlock would still be running.
      const std::lock_guard lock(m_mutex);
      m_answers.push_back({response.localFilePath, response.succeeded, response.userData, std::this_thread::get_id()});
      m_changed.notify_all();
    };
  }
  bool WaitFor(size_t count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_answers.size() >= count; });
  }
  std::vector<SAnswer> Answers() {
    const std::lock_guard lock(m_mutex);
    return m_answers;
  }
  size_t Count() {
    const std::lock_guard lock(m_mutex);
    return m_answers.size();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SAnswer> m_answers;
};

}  // namespace mediatest
