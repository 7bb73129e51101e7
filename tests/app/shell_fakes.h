#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_document.h"
#include "platform/context.h"

namespace qw::test {

// A document whose command states a test sets by hand, and which records what it was asked.
class FakeDocument final : public ShellDocument {
 public:
  bool UpdateCommand(int id, CommandState& state) override {
    const auto it = claimed.find(id);
    if (it == claimed.end()) return false;
    state = it->second;
    return true;
  }
  void RunCommand(int id) override { ran.push_back(id); }
  std::string PathName() const override { return path; }
  DocumentStatus Status() const override { return status; }
  std::vector<std::string> CameraNames() const override { return cameras; }
  bool SaveModified(const std::string& name) override {
    ++saveQuestions;
    askedAs.push_back(name);
    return mayClose;
  }

  std::map<int, CommandState> claimed;
  std::vector<int> ran;
  std::string path;
  DocumentStatus status;
  std::vector<std::string> cameras{"Camera1", "Camera2"};
  bool mayClose = true;
  int saveQuestions = 0;
  std::vector<std::string> askedAs;
  int worldIndex = -1;
};

// A view that claims what a test tells it to, and notes whether its document outlived it.
class FakeView final : public ShellView {
 public:
  explicit FakeView(std::weak_ptr<ShellDocument> document, bool* documentAliveWhenDestroyed)
      : document_(std::move(document)), aliveFlag_(documentAliveWhenDestroyed) {}
  ~FakeView() override {
    if (aliveFlag_) *aliveFlag_ = !document_.expired();
  }
  bool UpdateCommand(int id, CommandState& state) override {
    const auto it = claimed.find(id);
    if (it == claimed.end()) return false;
    state = it->second;
    return true;
  }
  void RunCommand(int id) override { ran.push_back(id); }
  int ViewIndex() const override { return viewIndex; }
  void SetViewIndex(int index) override { viewIndex = index; }

  std::map<int, CommandState> claimed;
  std::vector<int> ran;
  int viewIndex = 0;

 private:
  std::weak_ptr<ShellDocument> document_;
  bool* aliveFlag_;
};

// Makes fake documents, remembering the new-world index each new one was made with.
class FakeProvider final : public DocumentProvider {
 public:
  std::shared_ptr<ShellDocument> NewDocument() override {
    auto document = std::make_shared<FakeDocument>();
    document->worldIndex = GlobalContext().newWorldIndex;
    worldsAsked.push_back(document->worldIndex);
    made.push_back(document);
    return document;
  }
  std::shared_ptr<ShellDocument> OpenDocument(const std::string& path) override {
    opened.push_back(path);
    if (path.find("missing") != std::string::npos) return nullptr;
    auto document = std::make_shared<FakeDocument>();
    document->path = path;
    made.push_back(document);
    return document;
  }
  ShellView* CreateView(const std::shared_ptr<ShellDocument>& document) override {
    auto* view = new FakeView(document, &documentAliveWhenViewDied);
    views.push_back(view);
    return view;
  }

  // The documents live only as long as the windows that show them.
  std::shared_ptr<FakeDocument> Made(std::size_t i) const { return i < made.size() ? made[i].lock() : nullptr; }

  std::vector<std::weak_ptr<FakeDocument>> made;
  std::vector<FakeView*> views;
  std::vector<int> worldsAsked;
  std::vector<std::string> opened;
  bool documentAliveWhenViewDied = false;
};

}  // namespace qw::test
