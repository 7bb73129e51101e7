/*
 * Starts the browser as a child and ends it again, with pid_ as the whole state: 0 means that no
 * child is held. Running also reaps a child that has ended and sets pid_ back to 0, so Quit calls
 * it before it sends a signal.
 */
#include "launcher/browser_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <QFile>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace qw::launcher {

namespace {

constexpr auto kQuitGrace = std::chrono::seconds(5);
constexpr auto kQuitPoll = std::chrono::milliseconds(20);

}  // namespace

bool BrowserProcess::Start(const BrowserCommand& command, QString* error) {
  Q_ASSERT(pid_ == 0);
  std::vector<QByteArray> bytes{QFile::encodeName(command.program)};
  for (const QString& argument : command.arguments) bytes.push_back(argument.toUtf8());
  std::vector<char*> argv;
  argv.reserve(bytes.size() + 1);
  // These pointers lead into bytes, so they are taken only after bytes has stopped growing.
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  // A program named with a slash is taken as it stands, any other looked up on the PATH.
  const int failed = posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed == 0) return true;
  // A failed spawn leaves the id unspecified; 0 lets Start be called again.
  pid_ = 0;
  if (error) *error = QString::fromLocal8Bit(std::strerror(failed));
  return false;
}

bool BrowserProcess::Running() {
  if (pid_ == 0) return false;
  // 0 means still running; the child's id or an error ends the hold.
  if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
  pid_ = 0;
  return false;
}

void BrowserProcess::Quit() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kQuitGrace;
  while (Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kQuitPoll);
  if (!Running()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

}  // namespace qw::launcher
