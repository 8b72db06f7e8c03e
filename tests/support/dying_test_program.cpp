// A test program that brings up every peer the tests start (an X server with
// its window manager, the operator test double with its prosody, the loopback
// HTTP server). It writes "desktop" once the X server and the window manager
// are up and "ready" once all of them are, then ends the way the word on its
// standard input says, without stopping them: "segv" (a wild write), "abort",
// or anything else (or none) for a clean end; a test kills it while it waits.
// leaves_no_process_behind.py checks that none of its peers outlives it.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/openbox.h"
#include "tests/support/operator_double.h"
#include "tests/support/test_http_server.h"
#include "tests/support/xvfb.h"

namespace {

// Keeps the write: the compiler cannot tell where the pointer points.
int* volatile g_nowhere = nullptr;

int Fail(const std::string& why) {
  std::fprintf(stderr, "dying_test_program: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main() {
  CXvfb xvfb;
  if (!xvfb.Running()) return Fail(xvfb.Failure());
  COpenbox openbox(xvfb.Name());
  if (!openbox.Running()) return Fail(openbox.Failure());
  std::cout << "desktop" << std::endl;
  COperatorDouble operatorDouble;
  if (!operatorDouble.IsRunning()) return Fail("the operator double did not start");
  // Started by a thread that ends at once: the server outlives the thread
  // that forked it, and still dies with the program.
  std::unique_ptr<CTestHttpServer> server;
  std::thread([&server] { server = std::make_unique<CTestHttpServer>(); }).join();
  if (!server->IsRunning()) return Fail("the HTTP server did not start");
  std::cout << "ready" << std::endl;
  std::string ending;
  std::cin >> ending;
  if (ending == "segv") *g_nowhere = 1;
  if (ending == "abort") std::abort();
  return 0;
}
