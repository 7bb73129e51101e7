#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "qt_test_environment.h"

namespace qw::test {

namespace {

// One application for the whole run, and a private configuration directory so that
// no test writes settings into the real home.
class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    configDir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(configDir_->isValid());
    // Before the first QSettings: it reads the variable once per process.
    qputenv("XDG_CONFIG_HOME", configDir_->path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", configDir_->path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Quarkwell");
    configPath = configDir_->path();
  }
  void TearDown() override {
    app_.reset();
    configDir_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> configDir_;
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QString configPath;

}  // namespace qw::test
