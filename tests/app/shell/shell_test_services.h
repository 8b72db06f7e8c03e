#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/in_app_web_browser_service.h"
#include "tndpokerlib/poker_lib_service.h"

// A journal of lines several threads write to; a test waits for a line.
class CJournal {
 public:
  void Add(std::string line) {
    {
      const std::lock_guard lock(m_mutex);
      m_lines.push_back(std::move(line));
    }
    m_changed.notify_all();
  }
  std::vector<std::string> Lines() {
    const std::lock_guard lock(m_mutex);
    return m_lines;
  }
  void Clear() {
    const std::lock_guard lock(m_mutex);
    m_lines.clear();
  }
  // False when the line did not come within the guard time.
  bool WaitFor(const std::string& line) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const std::string& written : m_lines)
        if (written == line) return true;
      return false;
    });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_lines;
};

// A service that writes what the container does to it into the journal.
// `onInit` decides Init's answer (true when empty); `onMessage` runs inside
// each delivery.
class CRecordingService : public tndpokerlib::ITndPokerLibService {
 public:
  CRecordingService(std::string name, CJournal& journal, std::function<bool()> onInit = {})
      : m_name(std::move(name)), m_journal(journal), m_onInit(std::move(onInit)) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (m_record) m_journal.Add(m_name + " " + std::to_string(id));
    if (m_onMessage) m_onMessage(id);
    return 1;
  }
  bool Init(const CTndVariant&) override {
    m_journal.Add("init " + m_name);
    return m_onInit ? m_onInit() : true;
  }
  void Shutdown() override { m_journal.Add("shutdown " + m_name); }
  bool Start() override {
    m_journal.Add("start " + m_name);
    return true;
  }
  bool Stop() override {
    m_journal.Add("stop " + m_name);
    return true;
  }

  std::function<void(uint32_t)> m_onMessage;
  bool m_record = true;

 protected:
  std::string m_name;
  CJournal& m_journal;

 private:
  std::function<bool()> m_onInit;
};

// The deep-link and in-app browser services as the container calls them.
class CRecordingDeeplinkService : public CRecordingService, public tndpokerlib::ITndDeeplinkService {
 public:
  using CRecordingService::CRecordingService;
  int64_t RequestDeeplink(const TTndString<char>& link, const CTndVariant&) override {
    m_journal.Add("deeplink " + link);
    return ++m_lastId;
  }
  libvint::IEventDispatcher* GetEventDispatcher() override { return &m_events; }

 private:
  int64_t m_lastId = 0;
  libvint::CEventDispatcher m_events;
};

class CRecordingBrowserService : public CRecordingService, public tndpokerlib::ITndInAppWebBrowserService {
 public:
  using CRecordingService::CRecordingService;
  bool OpenInAppBrowser(const TTndString<char>& url, const TTndString<char>& title) override {
    m_journal.Add("in-app " + url + " '" + title + "'");
    return true;
  }
};
