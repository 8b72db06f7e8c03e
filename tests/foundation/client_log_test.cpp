#include "foundation/client_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "foundation/path_resolver.h"
#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tests/support/fake_home.h"

namespace {

const std::string kMarker = "*** Logging started";

std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = content.find('\n'); end != std::string::npos; end = content.find('\n', start)) {
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

// The Unix time of a "[dd-mm-YYYY HH:MM:SS] " stamp at the start of `line`,
// and the text after it; false when the line does not start with one.
bool ParseStamp(const std::string& line, int64_t& unixSeconds, std::string& text) {
  std::tm fields{};
  int consumed = 0;
  if (line.size() < 22 || line[0] != '[' || line[20] != ']' || line[21] != ' ') return false;
  if (std::sscanf(line.c_str(), "[%2d-%2d-%4d %2d:%2d:%2d] %n", &fields.tm_mday, &fields.tm_mon, &fields.tm_year,
                  &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 6 ||
      consumed != 22) {
    return false;
  }
  fields.tm_mon -= 1;
  fields.tm_year -= 1900;
  unixSeconds = timegm(&fields);
  text = line.substr(22);
  return true;
}

// The text of a stamped line, or a note of what is wrong with it.
std::string TextAfterStamp(const std::string& line) {
  int64_t unixSeconds = 0;
  std::string text;
  if (!ParseStamp(line, unixSeconds, text)) return "<no stamp: " + line + ">";
  return text;
}

// Each test has a documents folder of its own, so the log file starts absent.
class ClientLogTest : public testing::Test {
 protected:
  ClientLogTest() {
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    m_logPath = CTndPathResolver::GetInstance()->GetDocRoot() + "Poker_log.txt";
  }
  ~ClientLogTest() override {
    TndSetServerClockOffset(0);
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  std::string ReadLog() const {
    std::ifstream in(m_logPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void WriteExistingLog(const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(m_logPath).parent_path());
    std::ofstream(m_logPath, std::ios::binary) << content;
  }

  CFakeHome m_home;
  std::string m_logPath;
};

TEST_F(ClientLogTest, StartsRunWithBareMarkerThenStampedLines) {
  const int64_t before = platform::clock::WallUnixSeconds();
  CClientLog log;
  log.Write("[CApp::Initialize] first");
  log.Flush();
  const int64_t after = platform::clock::WallUnixSeconds();

  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], kMarker);
  int64_t stamped = 0;
  std::string text;
  ASSERT_TRUE(ParseStamp(lines[1], stamped, text)) << lines[1];
  EXPECT_EQ(text, "[CApp::Initialize] first");
  EXPECT_GE(stamped, before);
  EXPECT_LE(stamped, after);
  EXPECT_EQ(ReadLog().find('\r'), std::string::npos);
}

TEST_F(ClientLogTest, WritesEachLineOnItsOwnLine) {
  const std::string longLine(5000, 'x');
  CClientLog log;
  log.Write("one");
  log.Write(kMarker);
  log.Write("");
  log.Write(longLine);
  log.Write("after the long line");
  log.Write(TTndString<char>(std::string("cut\0hidden", 10)));
  log.Flush();

  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], kMarker);
  EXPECT_EQ(TextAfterStamp(lines[1]), "one");
  EXPECT_EQ(lines[2], kMarker);
  EXPECT_EQ(TextAfterStamp(lines[3]), "");
  EXPECT_EQ(TextAfterStamp(lines[4]), longLine);
  EXPECT_EQ(TextAfterStamp(lines[5]), "after the long line");
  EXPECT_EQ(TextAfterStamp(lines[6]), "cut");
  EXPECT_EQ(ReadLog().back(), '\n');
}

TEST_F(ClientLogTest, StampsUtcPlusServerClockOffset) {
  const int32_t offsets[] = {3600, -86400, 0};
  for (const int32_t offset : offsets) {
    std::filesystem::remove(m_logPath);
    TndSetServerClockOffset(offset);
    const int64_t before = platform::clock::WallUnixSeconds();
    CClientLog::WriteLine("stamped");
    const int64_t after = platform::clock::WallUnixSeconds();

    int64_t stamped = 0;
    std::string text;
    ASSERT_TRUE(ParseStamp(ReadLog(), stamped, text)) << offset;
    EXPECT_GE(stamped, before + offset) << offset;
    EXPECT_LE(stamped, after + offset) << offset;
  }
}

TEST_F(ClientLogTest, ClampsStampBefore1970) {
  TndSetServerClockOffset(std::numeric_limits<int32_t>::min());
  CClientLog::WriteLine("early");
  EXPECT_EQ(ReadLog(), "[01-01-1970 00:00:00] early\n");
}

struct STrimCase {
  const char* name;
  int earlierRuns;
  bool expectTrimmed;
};

// Runs with CRLF line ends and a stray line before the first marker.
std::string EarlierRuns(int count, int firstRun) {
  std::string content = count > 0 ? "stray line\r\n" : "";
  for (int run = firstRun; run < firstRun + count; ++run) {
    content += kMarker + "\r\n[01-01-2024 10:00:00] run " + std::to_string(run) + "\r\n";
  }
  return content;
}

TEST_F(ClientLogTest, KeepsLastFourEarlierRunsAtStart) {
  const STrimCase cases[] = {
      {"one earlier run", 1, false},
      {"four earlier runs", 4, false},
      {"five earlier runs", 5, true},
      {"seven earlier runs", 7, true},
  };
  for (const STrimCase& c : cases) {
    std::filesystem::remove(m_logPath);
    WriteExistingLog(EarlierRuns(c.earlierRuns, 1));
    {
      CClientLog log;
      log.Write("new run");
    }
    std::string kept = EarlierRuns(c.earlierRuns, 1);
    if (c.expectTrimmed) {
      kept = EarlierRuns(4, c.earlierRuns - 3);
      kept.erase(0, kept.find(kMarker));
      std::erase(kept, '\r');
    }
    const std::string content = ReadLog();
    ASSERT_EQ(content.substr(0, kept.size()), kept) << c.name;
    const std::vector<std::string> added = SplitLines(content.substr(kept.size()));
    ASSERT_EQ(added.size(), 2u) << c.name;
    EXPECT_EQ(added[0], kMarker) << c.name;
    EXPECT_EQ(TextAfterStamp(added[1]), "new run") << c.name;
  }
}

TEST_F(ClientLogTest, KeepsOrderOfEachThreadAcrossEightThreads) {
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 400;
  CClientLog log;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log, &start, t] {
      start.arrive_and_wait();
      for (int i = 0; i < kLinesPerThread; ++i) {
        log.Write(TTndString<char>::Format("thread %d line %d", t, i));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  log.Flush();

  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 1u + kThreads * kLinesPerThread);
  EXPECT_EQ(lines[0], kMarker);
  std::vector<int> nextLine(kThreads, 0);
  for (size_t i = 1; i < lines.size(); ++i) {
    int thread = -1;
    int line = -1;
    ASSERT_EQ(std::sscanf(TextAfterStamp(lines[i]).c_str(), "thread %d line %d", &thread, &line), 2) << lines[i];
    ASSERT_TRUE(thread >= 0 && thread < kThreads);
    EXPECT_EQ(line, nextLine[thread]) << "thread " << thread;
    nextLine[thread] = line + 1;
  }
}

TEST_F(ClientLogTest, WritesEverythingQueuedAtShutdown) {
  constexpr int kLines = 3000;
  {
    CClientLog log;
    for (int i = 0; i < kLines; ++i) log.Write(TTndString<char>::Format("line %d", i));
  }
  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 1u + kLines);
  EXPECT_EQ(TextAfterStamp(lines.back()), "line 2999");
}

TEST_F(ClientLogTest, WritesAfterShutdownWithoutSecondMarker) {
  CClientLog log;
  log.Write("before");
  log.Shutdown();
  log.Write("after");
  log.Shutdown();

  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], kMarker);
  EXPECT_EQ(TextAfterStamp(lines[1]), "before");
  EXPECT_EQ(TextAfterStamp(lines[2]), "after");
}

TEST_F(ClientLogTest, DropsOldestLinesWhenWriterFallsBehindAndSaysSo) {
  std::latch writerHeld(1);
  std::latch release(1);
  bool first = true;
  CClientLog log(4);
  log.SetBeforeWriteHookForTests([&] {
    if (!std::exchange(first, false)) return;
    writerHeld.count_down();
    release.wait();
  });
  log.Write("line 0");
  // The writer now holds the marker; the queue takes four lines at most.
  writerHeld.wait();
  for (int i = 1; i < 10; ++i) log.Write(TTndString<char>::Format("line %d", i));
  release.count_down();
  log.Flush();

  const std::vector<std::string> lines = SplitLines(ReadLog());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], kMarker);
  EXPECT_EQ(TextAfterStamp(lines[1]), "[CClientLog::Write] The log fell behind: 6 lines were dropped");
  EXPECT_EQ(TextAfterStamp(lines[2]), "line 6");
  EXPECT_EQ(TextAfterStamp(lines[5]), "line 9");
}

TEST_F(ClientLogTest, DropsLineWhenFileCannotBeOpenedAndRetriesNext) {
  std::filesystem::create_directories(m_logPath);
  CClientLog::WriteLine("lost");
  std::filesystem::remove(m_logPath);
  CClientLog::WriteLine("kept");
  EXPECT_EQ(TextAfterStamp(ReadLog()), "kept\n");
}

}  // namespace
