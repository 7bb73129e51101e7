#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"

namespace qw::test {

// A new document of a built-in world, by its dialog index, in a fresh process context.
class BuiltInWorld : public ::testing::Test {
 protected:
  BuiltInWorld() { ResetGlobalContext(); }
  ~BuiltInWorld() override {
    doc.reset();
    ResetGlobalContext();
  }
  CQWCompoundObject& Build(int index) {
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, index);
    return *doc->world;
  }
  static CQWSimpleObject& Body(const CQWCompoundObject& c, std::size_t i) {
    return dynamic_cast<CQWSimpleObject&>(*c.children.at(i));
  }
  static CQWCompoundObject& Compound(const CQWCompoundObject& c, std::size_t i) {
    return dynamic_cast<CQWCompoundObject&>(*c.children.at(i));
  }
  std::unique_ptr<CQwellDoc> doc;
};

}  // namespace qw::test
