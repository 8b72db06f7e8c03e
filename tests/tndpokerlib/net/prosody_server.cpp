#include "tests/support/read_file.h"
#include "tests/tndpokerlib/net/prosody_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tools/launcher/child_launcher.h"

namespace tndpokerlib {

namespace {

// Whether a fresh socket can bind (listen) or connect to the loopback port.
bool TryLoopbackPort(uint16_t port, bool connectToIt) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const auto* raw = reinterpret_cast<sockaddr*>(&address);
  const bool done = (connectToIt ? connect(fd, raw, sizeof(address)) : bind(fd, raw, sizeof(address))) == 0;
  close(fd);
  return done;
}

bool CanConnect(uint16_t port) { return TryLoopbackPort(port, true); }

// A free port below the kernel's ephemeral range, so that no other test's
// socket can be handed it while the server is restarted on it. The operator
// double's prosodies pick from the same range: the port is claimed among
// them first (an abstract socket named after it, which one process holds at
// a time, the operator double's claim_port), or two servers could find it
// free before either had bound it. The claim goes into `claims`.
uint16_t FreeLoopbackPort(std::vector<int>& claims) {
  constexpr uint16_t kFirst = 20000;
  constexpr uint16_t kCount = 12000;
  std::random_device random;
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<uint16_t>(kFirst + random() % kCount);
    const int claim = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (claim < 0) return 0;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const std::string text = "tnd-loopback-port-" + std::to_string(port);
    text.copy(name.sun_path + 1, sizeof(name.sun_path) - 2);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
    if (bind(claim, reinterpret_cast<sockaddr*>(&name), length) != 0 || !TryLoopbackPort(port, false)) {
      close(claim);
      continue;
    }
    claims.push_back(claim);
    return port;
  }
  return 0;
}

void ReplaceAll(std::string& text, const std::string& name, const std::string& value) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
    text.replace(at, name.size(), value);
  }
}

using tndtest::ReadFile;

// Runs the program found on PATH with its output into the file; the child
// dies with the test program.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& outputFile) {
  const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  SChildProgram program;
  program.arguments = arguments;
  if (out >= 0) program.descriptors = {{out, STDOUT_FILENO}, {out, STDERR_FILENO}};
  if (in >= 0) program.descriptors.push_back({in, STDIN_FILENO});
  const pid_t pid = CChildLauncher::Start(program);
  if (out >= 0) close(out);
  if (in >= 0) close(in);
  return pid;
}

}  // namespace

CProsodyServer::~CProsodyServer() {
  Signal(SIGKILL);
  for (const int claim : m_portClaims) close(claim);
}

bool CProsodyServer::Start(bool tls) {
  m_clientPort = FreeLoopbackPort(m_portClaims);
  m_componentPort = FreeLoopbackPort(m_portClaims);
  if (m_clientPort == 0 || m_componentPort == 0 || m_clientPort == m_componentPort) return false;
  if (tls && !MakeCertificates()) {
    std::fprintf(stderr, "openssl could not make the certificates\n");
    return false;
  }
  return WriteConfiguration(tls) && Launch();
}

bool CProsodyServer::MakeCertificates() {
  const std::string dir = m_dir.Path();
  const std::string log = dir + "openssl.txt";
  m_dir.WriteFile("server.ext",
                  "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
  return RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                  "/CN=Test authority", "-keyout", dir + "authority.key", "-out", AuthorityFile()},
                 log) == 0 &&
         RunTool({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout",
                  dir + "key.pem", "-out", dir + "server.csr"},
                 log) == 0 &&
         RunTool({"openssl", "x509", "-req", "-in", dir + "server.csr", "-CA", AuthorityFile(), "-CAkey",
                  dir + "authority.key", "-CAcreateserial", "-days", "1", "-extfile", dir + "server.ext", "-out",
                  dir + "cert.pem"},
                 log) == 0;
}

bool CProsodyServer::AddAccount(const std::string& user, const std::string& password) {
  return RunTool({"prosodyctl", "--config", m_configFile, "register", user, kDomain, password},
                 m_dir.Path() + "prosodyctl.txt") == 0;
}

void CProsodyServer::Signal(int signalNumber) {
  if (m_pid <= 0) return;
  kill(m_pid, signalNumber);
  if (signalNumber == SIGSTOP || signalNumber == SIGCONT) return;
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

bool CProsodyServer::Restart() {
  Signal(SIGKILL);
  return Launch();
}

std::string CProsodyServer::LogText() const { return ReadFile(m_dir.Path() + "data/prosody.log"); }

bool CProsodyServer::WriteConfiguration(bool tls) {
  const std::string toolDir = std::string(TND_TEST_DATA_DIR) + "/../../tools/prosody";
  std::string text = ReadFile(toolDir + "/prosody.cfg.lua.in");
  if (text.empty()) {
    std::fprintf(stderr, "the prosody configuration template is missing\n");
    return false;
  }
  const std::string dataDir = m_dir.Path() + "data";
  m_dir.WriteFile("data/certs/.keep", "");
  const std::string tlsBlock =
      tls ? "  ssl = { certificate = \"" + m_dir.Path() + "cert.pem\"; key = \"" + m_dir.Path() + "key.pem\" }" : "";
  ReplaceAll(text, "@TLS@", tlsBlock);
  ReplaceAll(text, "@TLS_MODULE@", tls ? "\"tls\";" : "");
  ReplaceAll(text, "@DATA_DIR@", dataDir);
  ReplaceAll(text, "@PLUGIN_DIR@", toolDir);
  ReplaceAll(text, "@C2S_PORT@", std::to_string(m_clientPort));
  ReplaceAll(text, "@COMPONENT_PORT@", std::to_string(m_componentPort));
  ReplaceAll(text, "@COMPONENT_DOMAIN@", kComponentDomain);
  ReplaceAll(text, "@COMPONENT_SECRET@", kComponentSecret);
  ReplaceAll(text, "@REQUIRE_ENCRYPTION@", tls ? "true" : "false");
  m_configFile = m_dir.WriteFile("prosody.cfg.lua", text);
  return true;
}

bool CProsodyServer::Launch() {
  m_pid = Spawn({"prosody", "--config", m_configFile, "-F"}, m_dir.Path() + "prosody-output.txt");
  if (m_pid < 0) return false;
  if (WaitForPort()) return true;
  std::fprintf(stderr, "prosody did not start:\n%s\n", LogText().c_str());
  Signal(SIGKILL);
  return false;
}

bool CProsodyServer::WaitForPort() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (CanConnect(m_clientPort) && CanConnect(m_componentPort)) return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    // Polling the port is the only sign of readiness prosody gives.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int CProsodyServer::RunTool(const std::vector<std::string>& arguments, const std::string& outputFile) {
  const pid_t pid = Spawn(arguments, outputFile);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tndpokerlib
