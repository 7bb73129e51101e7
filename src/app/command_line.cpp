/*
 * Sorts the arguments into flags, the link port, printer arguments and files, in one pass from
 * left to right. A bad port is noted in the result's error and parsing goes on, so the caller must
 * look at error before acting on the rest.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace qw {

namespace {

enum class Flag { Print, PrintTo, Dde, Embedding, Automation, RegServer, UnregServer, Unknown };

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can have for bytes beyond ASCII,
  // hence the unsigned parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

Flag FlagOf(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "p") return Flag::Print;
  if (w == "pt") return Flag::PrintTo;
  if (w == "dde") return Flag::Dde;
  if (w == "embedding") return Flag::Embedding;
  if (w == "automation") return Flag::Automation;
  if (w == "regserver") return Flag::RegServer;
  if (w == "unregserver") return Flag::UnregServer;
  return Flag::Unknown;
}

// The flag an argument names, if it is one.
std::optional<Flag> AsFlag(const std::string& arg) {
  if (arg.size() < 2) return std::nullopt;
  // A dash always makes a flag, so an unknown "-x" is dropped and not opened as a file; an unknown
  // "/x" is a path.
  if (arg[0] == '-') return FlagOf(arg.substr(1));
  if (arg[0] == '/') {
    const Flag flag = FlagOf(arg.substr(1));
    if (flag != Flag::Unknown) return flag;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before AsFlag, which would take the leading dash for an unknown flag and leave the
    // port number to be opened as a file.
    if (Lower(arg) == "--link-port") {
      const std::string value = i + 1 < args.size() ? args[++i] : std::string();
      // Five digits at most keep stoi from overflowing; 99999 still gets through here and is
      // refused by the range test.
      const bool digits = !value.empty() && value.size() <= 5 &&
                          std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
      if (digits && std::stoi(value) <= 65535) {
        line.linkPort = std::stoi(value);
      } else {
        line.error = "--link-port takes a port number from 0 to 65535, not \"" + value + "\"";
      }
      continue;
    }
    if (const auto flag = AsFlag(arg)) {
      switch (*flag) {
        case Flag::Print: line.print = true; break;
        case Flag::PrintTo: line.printTo = true; break;
        case Flag::Dde: line.dde = true; break;
        case Flag::Embedding: line.embedding = true; break;
        case Flag::Automation: line.automation = true; break;
        case Flag::RegServer: line.regServer = true; break;
        case Flag::UnregServer: line.unregServer = true; break;
        case Flag::Unknown: break;
      }
      continue;
    }
    // "-pt a.qw P D X Y" gives the files a.qw and Y, with P, D and X for the printer.
    if (!line.files.empty() && line.printTo && line.printToArgs.size() < 3) {
      line.printToArgs.push_back(arg);
    } else {
      line.files.push_back(arg);
    }
  }
  return line;
}

}  // namespace qw
