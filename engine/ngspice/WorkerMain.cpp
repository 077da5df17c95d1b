// The worker program the engine starts for each run: it runs ngspice in a process of its own,
// so that a crash of the library ends the run and not the host. The engine hands it a socket
// as its standard input, sends the circuit, then "run"; the worker answers with ngspice's
// output, the plots and their steps, and ends with the run.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "NgspiceSession.h"
#include "WorkerLink.h"

namespace {

// The socket moves off standard input; standard input reads nothing and standard output goes
// where the host's errors go, so that nothing ngspice prints can be taken for a frame.
int takeSocket() {
  const int socket = fcntl(0, F_DUPFD_CLOEXEC, 3);
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (socket < 0 || nothing < 0) _exit(1);
  dup2(nothing, 0);
  dup2(2, 1);
  close(nothing);
  return socket;
}

// The link a crash of ngspice hands what was gathered before it: the last output and steps
// still reach the engine, then the signal ends the worker as it would have.
const quarn::WorkerLink* crashLink = nullptr;

void sendBeforeCrashing(int signal) {
  if (crashLink) crashLink->sendFromCrashHandler();
  crashLink = nullptr;
  // ngspice sets handlers of its own for a while at times and puts this one back with flags of
  // its own, so the default is restored here rather than by the handler's flags.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

void sendGatheredOnCrash(const quarn::WorkerLink& link) {
  crashLink = &link;
  // Its own stack, so that a stack that overflowed can still be handled.
  static char handlerStack[64 * 1024];
  const stack_t stack{handlerStack, 0, sizeof handlerStack};
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = sendBeforeCrashing;
  action.sa_flags = SA_ONSTACK | SA_NODEFER;
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

// Tests make the worker crash while loading, as ngspice itself does on some netlists: a
// circuit whose title holds the text of QUARN_WORKER_TEST_CRASH.
void crashWhenTestAsks(const std::vector<std::string>& circuit) {
  const char* marker = std::getenv("QUARN_WORKER_TEST_CRASH");
  if (!marker || !*marker || circuit.empty() || circuit.front().find(marker) == std::string::npos) return;
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  std::raise(SIGSEGV);
}

}  // namespace

int main() {
  quarn::WorkerLink link(takeSocket());
  sendGatheredOnCrash(link);
  std::vector<std::string> circuit;
  if (link.receive(circuit) != quarn::wire::Frame::Circuit) _exit(0);
  quarn::NgspiceSession session(link);
  if (!session.start()) _exit(quarn::wire::kWorkerLibraryUnusable);
  session.loadCircuit(circuit);
  crashWhenTestAsks(circuit);
  link.out().bare(quarn::wire::Frame::Loaded);
  link.sendAll();
  if (link.receive(circuit) == quarn::wire::Frame::Run) {
    link.beginRun();
    session.run();
    link.out().bare(quarn::wire::Frame::Ended);
    link.sendAll();
  }
  // ngspice's state ends with the process; tearing it down could only fail.
  _exit(0);
}
