#include "libvint/core/libvint_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "libvint/core/boss.h"
#include "tests/support/fake_home.h"

namespace {

using libvint::CBoss;
using libvint::CLibVintaroLogger;
using testing::HasSubstr;
using testing::Not;

// The engine singleton beside a client log that writes into a fake home.
class CLibVintaroLoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    CBoss::Shutdown();
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  }
  void TearDown() override {
    CBoss::Shutdown();
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  // The log file once every line queued so far is written.
  std::string LogContent() {
    CClientLog::GetInstance()->Flush();
    std::ifstream in(m_home.DocumentsFolder() + "MorvikPoker/Poker_log.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  CFakeHome m_home;
};

TEST_F(CLibVintaroLoggerTest, EngineLinesReachTheClientLogWhileTheLoggerLives) {
  auto logger = std::make_unique<CLibVintaroLogger>();
  CBoss::GetInstance()->Log("[DirectX 12] Failed to create the driver");
  EXPECT_THAT(LogContent(), HasSubstr("] [DirectX 12] Failed to create the driver\n"));

  logger.reset();
  CBoss::GetInstance()->Log("[CWindow] after the logger");
  EXPECT_THAT(LogContent(), Not(HasSubstr("after the logger")));
}

TEST_F(CLibVintaroLoggerTest, NullLineIsWrittenAsAnEmptyLine) {
  CLibVintaroLogger logger;
  CClientLog::GetInstance()->Write("before");
  logger.Log(nullptr);
  CClientLog::GetInstance()->Write("after");
  const std::string content = LogContent();
  const size_t before = content.find("] before\n");
  ASSERT_NE(before, std::string::npos);
  // "[dd-mm-YYYY HH:MM:SS] " then the line feed alone.
  const size_t empty = content.find('\n', before) + 1;
  EXPECT_EQ(content.substr(empty + 20, 3), "] \n");
  EXPECT_THAT(content.substr(empty), HasSubstr("] after\n"));
}

TEST_F(CLibVintaroLoggerTest, DestroyingALoggerRemovesWhicheverSinkIsInstalled) {
  auto first = std::make_unique<CLibVintaroLogger>();
  CLibVintaroLogger second;
  first.reset();
  CBoss::GetInstance()->Log("[CBoss] nobody listens");
  EXPECT_THAT(LogContent(), Not(HasSubstr("nobody listens")));
}

TEST_F(CLibVintaroLoggerTest, LoggerOutlivingTheEngineMakesNoNewSingleton) {
  auto logger = std::make_unique<CLibVintaroLogger>();
  ASSERT_TRUE(CBoss::Shutdown());
  logger.reset();
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
}

}  // namespace
