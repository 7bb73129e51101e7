#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/serializable.h"

namespace qw {

class ClassRegistry;

// Every way a stream can be malformed ends in this error. what() is the message the user
// sees; detail() says what was wrong, offset() where the read that failed began, and
// endedEarly() whether the stream ended before what it promised (a file cut short).
class ArchiveError : public std::runtime_error {
 public:
  explicit ArchiveError(std::string detail, std::size_t offset = 0, bool endedEarly = false)
      : std::runtime_error("Unexpected file format."),
        detail_(std::move(detail)),
        offset_(offset),
        endedEarly_(endedEarly) {}
  const std::string& detail() const { return detail_; }
  std::size_t offset() const { return offset_; }
  bool endedEarly() const { return endedEarly_; }

 private:
  std::string detail_;
  std::size_t offset_;
  bool endedEarly_;
};

// The persistent-object stream of documents, clipboard copies and cached planet surfaces:
// little-endian primitives, length-prefixed strings and counts, and object references
// through one index table shared by classes and objects.
//
// A storing archive appends to a buffer of its own, or hands its bytes on to a sink a piece at
// a time. A loading archive reads from a buffer or from a source of known size, holding only
// a window of it: every length, count and index is checked against what remains of the
// stream before it is used. Objects it creates belong to it until a reader
// adopts them (ReadOwned); whatever is still unadopted when the archive dies is deleted, so
// a failed load leaks nothing. An object adopted twice is a malformed stream. Adopted
// objects must outlive the archive, since later records may refer back to them.
class Archive {
 public:
  // Limits on what a stream may ask for.
  static constexpr std::uint32_t kMaxStringLength = 16u << 20;
  static constexpr std::uint32_t kMaxCount = 16u << 20;
  static constexpr int kMaxDepth = 1000;

  // A storing archive that appends to a buffer.
  Archive();
  // A storing archive that passes its bytes to a sink, which must outlive it; Flush hands over
  // what is still held.
  explicit Archive(ByteSink& sink);
  // A loading archive over bytes that must outlive it; classes come from the registry.
  explicit Archive(std::span<const std::uint8_t> bytes, const ClassRegistry* registry = nullptr);
  // A loading archive over the first size bytes of a source that must outlive it. A source
  // that ends early is a stream that ends inside a record.
  Archive(ByteSource& source, std::uint64_t size, const ClassRegistry* registry = nullptr);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // Storing.
  void WriteByte(std::uint8_t v);
  void WriteWord(std::uint16_t v);
  void WriteDword(std::uint32_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteString(std::string_view s);
  void WriteCount(std::uint32_t n);
  // Null, a back-reference, or the class record (first time) and the object's own record.
  void WriteObject(const CObject* obj);
  template <class Range>
  void WriteList(const Range& objects) {
    WriteCount(std::uint32_t(std::size(objects)));
    for (const auto& o : objects) WriteObject(&*o);
  }
  // Whether the stream already holds obj (a later WriteObject of it writes a back-reference).
  bool HasWritten(const CObject* obj) const { return storedIndex_.contains(obj); }
  // Whether a FLOAT or DOUBLE written was not a finite number.
  bool WroteNonFinite() const { return wroteNonFinite_; }
  // What an archive without a sink stored.
  const std::vector<std::uint8_t>& Bytes() const { return out_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(out_); }
  void Flush();

  // Loading; each throws ArchiveError when the stream is malformed.
  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::uint32_t ReadDword();
  std::int32_t ReadInt() { return std::int32_t(ReadDword()); }
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  // A count of elements of at least minElementBytes each, checked against what remains.
  std::uint32_t ReadCount(std::size_t minElementBytes = 2);
  // A reference to an object that someone else owns (or null).
  CObject* ReadObject();
  // An object (or null) whose ownership passes to the caller.
  std::unique_ptr<CObject> ReadOwnedObject();
  // Typed forms: an object of another class is a malformed stream.
  template <class T>
  T* Read() {
    return Checked<T>(ReadObject());
  }
  template <class T>
  std::unique_ptr<T> ReadOwned() {
    std::unique_ptr<CObject> obj = ReadOwnedObject();
    Checked<T>(obj.get());
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
  }
  // A list of owned objects, appended in order.
  template <class T>
  std::vector<std::unique_ptr<T>> ReadOwnedList() {
    std::vector<std::unique_ptr<T>> list;
    const std::uint32_t n = ReadCount();
    list.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) list.push_back(ReadOwned<T>());
    return list;
  }
  // From now on a FLOAT or DOUBLE that is not a finite number is a malformed stream: what a
  // file or the clipboard brings must be. An undo snapshot brings back what the world computed.
  void RequireFiniteNumbers() { finiteOnly_ = true; }
  // Consumes n bytes that nothing reads.
  void Skip(std::size_t n);
  // One entry of a list of a class the program does not know: null, a back-reference to
  // an earlier such entry, or a new entry whose class record may carry any name. The entry
  // takes its index like any object; readRecord consumes its record and nothing is kept.
  void SkipForeignObject(const std::function<void(Archive&)>& readRecord);
  std::uint64_t Remaining() const { return size_ - consumed_ - pos_; }
  // Objects read only by reference and never adopted; they stay alive with the caller.
  std::vector<std::unique_ptr<CObject>> TakeUnowned();
  // Every object this archive created, in the order of creation, with the object whose
  // record adopted it (null when the caller adopted it or nobody did).
  std::vector<std::pair<CObject*, CObject*>> LoadedObjects() const;

  // Ends the load with an ArchiveError, at the innermost loading archive's position; endedEarly:
  // the stream has not the bytes it asks for. Before anything unwinds, every object the innermost
  // loading archive created, adopted or not, is told that the load failed (AbandonLoad), so
  // that whoever holds them may delete them in any order. A load is never resumed after it.
  [[noreturn]] static void Fail(std::string detail, bool endedEarly = false);

 private:
  template <class T>
  static T* Checked(CObject* obj) {
    if (obj && !obj->IsKindOf(T::StaticClass())) Fail(std::string("expected ") + T::StaticClass()->name);
    return static_cast<T*>(obj);
  }

  void Need(std::size_t n) {
    if (n > in_.size() - pos_) Refill(n);
  }
  // Moves the window on so that it holds at least n bytes.
  void Refill(std::size_t n);
  void Put(const void* data, std::size_t n);
  void Get(void* data, std::size_t n);
  CObject* LoadObject(bool adopt);
  // Decodes a tag other than null and new class: the table index, and whether it names a class.
  std::uint32_t ReferencedIndex(std::uint16_t tag, bool* isClass);
  const RuntimeClass* LoadClassRecord();
  void Adopt(std::uint32_t index);
  void AbandonAll();

  bool storing_;
  // Storing.
  std::vector<std::uint8_t> out_;
  ByteSink* sink_ = nullptr;
  std::unordered_map<const void*, std::uint32_t> storedIndex_;  // classes and objects
  bool wroteNonFinite_ = false;
  // Loading: the window in_ of the stream, which starts consumed_ bytes into it.
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  ByteSource* source_ = nullptr;
  std::vector<std::uint8_t> window_;
  std::uint64_t consumed_ = 0;
  std::uint64_t size_ = 0;
  const ClassRegistry* registry_ = nullptr;
  bool finiteOnly_ = false;
  struct Entry {
    const RuntimeClass* cls = nullptr;  // a class entry
    CObject* obj = nullptr;             // an object entry
    bool owned = false;                 // the archive still owns obj
    std::uint32_t owner = 0;            // index of the object that adopted it; 0: none or the caller
    bool foreign = false;               // a class or entry of SkipForeignObject
  };
  std::vector<Entry> loadTable_;        // index 0 is null
  std::vector<std::uint32_t> loading_;  // indices of the objects whose records are being read
  std::uint32_t nextIndex_ = 1;
  Archive* outerLoading_ = nullptr;  // the loading archive that was innermost before this one
};

}  // namespace qw
