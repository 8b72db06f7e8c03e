#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "browser/web_view_bridge_script.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the command and answers its exit status and its output.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return -1;
  }
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, read);
  }
  return ::pclose(pipe);
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The script as built into the client, run by Node.js under the page
// fakes of bridge_script_test.js.
TEST(WebViewBridgeScript, PassesItsPageSuiteUnderNode) {
  std::string version;
  if (RunCommand("node --version", version) != 0) {
    GTEST_SKIP() << "Node.js is not installed";
  }
  const CTempDir folder;
  const std::string scriptPath = folder.WriteFile("bridge.js", tndpokerlib::TndWebViewBridgeScript());
  const std::string suite = std::string(TND_TEST_DATA_DIR) + "/../browser/bridge_script_test.js";
  std::string output;
  EXPECT_EQ(RunCommand("node " + Quoted(suite) + " " + Quoted(scriptPath), output), 0) << output;
  EXPECT_NE(output.find("# fail 0"), std::string::npos) << output;
}

}  // namespace
