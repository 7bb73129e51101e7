#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qw {

// The program's command line. Flags start with '-' or '/' and are compared without regard to
// case. Since paths start with '/' here, an argument with '/' counts as a flag only when the
// rest is a known flag word; "/home/x/a.qw" is a file.
struct CommandLine {
  // The arguments that are not flags, each a file to open (after "pt" the three arguments that
  // follow the first file are the printer's).
  std::vector<std::string> files;
  bool print = false;    // "p": print the file
  bool printTo = false;  // "pt": print the file to the printer, driver and port that follow
  std::vector<std::string> printToArgs;
  bool dde = false;
  bool embedding = false;   // accepted; there is no container to serve here
  bool automation = false;  // accepted, likewise
  bool regServer = false;
  bool unregServer = false;
  // "--link-port N": the port of the link web pages reach the program on, 0 for none; unset,
  // the settings decide.
  std::optional<int> linkPort;
  // Why the command line is refused (a bad link port); empty when it is not.
  std::string error;
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace qw
