#pragma once
// Runs the built cairn program as a user would: its own session (so no
// controlling terminal unless the call gives it one), standard input from a
// text, standard output and error captured.
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ltc::test {

struct CairnCall {
  CairnCall(std::vector<std::string> arguments, std::string workingFolder)
      : args(std::move(arguments)), folder(std::move(workingFolder)) {}

  std::vector<std::string> args;
  std::string folder;  // working folder
  std::string input;   // standard input
  // Variables set (a value) or removed (nothing) for the program; LTPK_CODE is
  // removed, and the locale is LANG=C.UTF-8 alone, unless given here.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // With a script, a pseudo terminal is the program's controlling terminal (its
  // standard streams stay pipes): each text is typed once the terminal has shown
  // the prompt before it.
  std::vector<std::pair<std::string, std::string>> terminal;
  // Standard output goes to this file (opened for writing, "/dev/full" say) instead of
  // the pipe; "-" closes it.
  std::string outputFile;
  // Standard error goes to that terminal too (a script may be empty then).
  bool errorsOnTerminal = false;
  // Standard input comes from that terminal instead of |input|.
  bool inputFromTerminal = false;
  // Standard input is closed ("<&-") instead.
  bool inputClosed = false;
  // The terminal's width; 0 leaves it unknown.
  unsigned short columns = 0;
  // Once the terminal has shown this text, it becomes |resizeTo| columns wide; its
  // output is held meanwhile, so that the program writes nothing more until then.
  std::string resizeWhen;
  unsigned short resizeTo = 0;
  // The program run under another (strace, say): these words, then cairn's path and |args|.
  std::vector<std::string> wrapper;
  // Core files allowed (the soft limit raised to the hard one).
  bool dumpCore = false;
  // A run that lasts longer is killed (its status is then -1).
  std::chrono::seconds hangGuard{20};
};

struct CairnResult {
  int status = -1;       // the exit status; -1 when the program did not exit normally
  std::string out, err;  // standard output and error
  std::string screen;    // what the program wrote to the terminal
};

CairnResult RunCairn(const CairnCall& call);

// Standard error without the DOM wrapper's note of each loaded document.
std::string WithoutLoadNotes(const std::string& err);

}  // namespace ltc::test
