#pragma once

#include <string>

#include "app/shell_document.h"

namespace qw {

// Stands in for the simulation document until it is connected: it knows its world's name or
// its file, shows a still clock, and handles no editing commands.
class PlaceholderDocument final : public ShellDocument {
 public:
  PlaceholderDocument(std::string worldName, std::string pathName)
      : worldName_(std::move(worldName)), pathName_(std::move(pathName)) {}

  bool UpdateCommand(int id, CommandState& state) override;
  void RunCommand(int id) override;
  std::string PathName() const override { return pathName_; }
  DocumentStatus Status() const override { return {}; }
  std::vector<std::string> CameraNames() const override;
  const std::string& WorldName() const { return worldName_; }

 private:
  std::string worldName_;
  std::string pathName_;
};

// A plain view that names what it would show.
class PlaceholderView final : public ShellView {
  Q_OBJECT

 public:
  explicit PlaceholderView(std::shared_ptr<ShellDocument> document);

  bool UpdateCommand(int id, CommandState& state) override;
  void RunCommand(int id) override;
  int ViewIndex() const override { return viewIndex_; }
  void SetViewIndex(int index) override;
  QString Line() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<ShellDocument> document_;
  int viewIndex_ = 0;
};

class PlaceholderDocuments final : public DocumentProvider {
 public:
  std::shared_ptr<ShellDocument> NewDocument() override;
  // Any readable file opens, as a document of that name; the rest is reported.
  std::shared_ptr<ShellDocument> OpenDocument(const std::string& path) override;
  ShellView* CreateView(const std::shared_ptr<ShellDocument>& document) override;
};

}  // namespace qw
