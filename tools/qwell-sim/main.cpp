// qwell-sim: runs Quarkwell documents without a display.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "Usage: qwell-sim COMMAND [options]\n"
    "\n"
    "Commands:\n"
    "  worlds                         list the built-in worlds\n"
    "  new INDEX -o FILE.qw           build a built-in world and save it\n"
    "  info FILE.qw                   print a document as JSON\n"
    "  run (FILE.qw | --world INDEX) (--steps N | --until T)\n"
    "      [--json OUT] [--csv OUT] [--png OUT --view V --size WxH] [--save OUT.qw]\n";

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("qwell-sim");
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
    std::fputs(kUsage, args.size() < 2 ? stderr : stdout);
    return args.size() < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "qwell-sim: the command \"%s\" is not available in this build.\n",
               qPrintable(args[1]));
  return 2;
}
