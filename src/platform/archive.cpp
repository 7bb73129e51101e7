/*
 * Writes and reads a graph of objects as little-endian bytes. Storing numbers each class and
 * object from one counter when it is first met, and loading pushes its table entries in the same
 * order, so a later tag can name either by index. Loading takes its bytes from a window that Need
 * refills from the source, while LoadObject and an object's Serialize call each other to read
 * nested records. An object belongs to the table until adopted or taken. Loading archives of a
 * thread form a chain, where Fail finds the innermost and abandons its objects before throwing.
 */
#include "platform/archive.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/bit_cast.h"
#include "platform/class_registry.h"

namespace qw {

namespace {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// The high bit of a tag marks a class index, and 0x7FFF announces a 32-bit index whose own top bit
// is the class mark. Short indices therefore end at 0x7FFE, which keeps a short class tag at
// 0xFFFE or below, clear of the new-class tag.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigIndexTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;

// How much a storing archive holds before it hands the bytes to its sink, and how much of its
// source a loading archive reads at a time.
constexpr std::size_t kSinkChunk = 1 << 16;
constexpr std::size_t kSourceChunk = 1 << 16;

// The innermost loading archive of this thread, which a failure abandons.
thread_local Archive* innermostLoading = nullptr;

// Stands for a class that only SkipForeignObject reads; nothing can be created from it.
const RuntimeClass kForeignClass{"", 0, nullptr, nullptr};

// The bytes can lie at any address in the window, so they are copied; reading through a cast
// pointer could be misaligned.
template <class T>
T FromLittleEndian(const std::uint8_t* p) {
  T v{};
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    std::uint8_t b[sizeof v];
    for (std::size_t i = 0; i < sizeof v; ++i) b[i] = p[sizeof v - 1 - i];
    std::memcpy(&v, b, sizeof v);
  }
  return v;
}

template <class T>
void ToLittleEndian(T v, std::uint8_t* p) {
  std::memcpy(p, &v, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < sizeof v / 2; ++i) std::swap(p[i], p[sizeof v - 1 - i]);
  }
}

}  // namespace

Archive::Archive() : storing_(true) {}

Archive::Archive(ByteSink& sink) : storing_(true), sink_(&sink) { out_.reserve(kSinkChunk); }

Archive::Archive(std::span<const std::uint8_t> bytes, const ClassRegistry* registry)
    : storing_(false),
      in_(bytes),
      size_(bytes.size()),
      registry_(registry ? registry : &ClassRegistry::Global()),
      outerLoading_(innermostLoading) {
  loadTable_.emplace_back();  // index 0: null
  innermostLoading = this;
}

Archive::Archive(ByteSource& source, std::uint64_t size, const ClassRegistry* registry)
    : storing_(false),
      source_(&source),
      size_(size),
      registry_(registry ? registry : &ClassRegistry::Global()),
      outerLoading_(innermostLoading) {
  loadTable_.emplace_back();  // index 0: null
  innermostLoading = this;
}

Archive::~Archive() {
  if (!storing_) {
    // Loading archives usually die in the reverse order of their making, but need not.
    Archive** link = &innermostLoading;
    while (*link && *link != this) link = &(*link)->outerLoading_;
    // Unlinking through the pointer that led here lets an archive leave the middle of the chain
    // while the ones inside it stay linked.
    if (*link) *link = outerLoading_;
  }
  // Every unadopted object is alive here (only its own archive could delete it); cut their
  // references first, then delete them youngest first.
  for (Entry& e : loadTable_) {
    if (e.owned) e.obj->AbandonLoad();
  }
  for (auto it = loadTable_.rbegin(); it != loadTable_.rend(); ++it) {
    if (it->owned) delete it->obj;
  }
}

void Archive::Fail(std::string detail, bool endedEarly) {
  // Nothing has unwound yet, so every object is still alive; afterwards lists that were
  // being filled and the archive itself delete their objects in no particular order.
  if (innermostLoading) innermostLoading->AbandonAll();
  const Archive* in = innermostLoading;
  // The offset counts from the start of the stream: the bytes already dropped from the window plus
  // the place within it.
  throw ArchiveError(std::move(detail), in ? std::size_t(in->consumed_ + in->pos_) : 0, endedEarly);
}

// ---- storing

void Archive::Put(const void* data, std::size_t n) {
  assert(storing_);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out_.insert(out_.end(), p, p + n);
  if (sink_ && out_.size() >= kSinkChunk) Flush();
}

void Archive::Flush() {
  assert(storing_);
  // Without a sink nothing is cleared, since the buffer is then the result that Bytes and
  // TakeBytes give out.
  if (!sink_ || out_.empty()) return;
  sink_->Write(out_.data(), out_.size());
  out_.clear();
}

void Archive::WriteByte(std::uint8_t v) { Put(&v, 1); }

void Archive::WriteWord(std::uint16_t v) {
  std::uint8_t b[2];
  ToLittleEndian(v, b);
  Put(b, 2);
}

void Archive::WriteDword(std::uint32_t v) {
  std::uint8_t b[4];
  ToLittleEndian(v, b);
  Put(b, 4);
}

void Archive::WriteFloat(float v) {
  wroteNonFinite_ = wroteNonFinite_ || !std::isfinite(v);
  WriteDword(BitCast<std::uint32_t>(v));
}

void Archive::WriteDouble(double v) {
  wroteNonFinite_ = wroteNonFinite_ || !std::isfinite(v);
  std::uint8_t b[8];
  ToLittleEndian(BitCast<std::uint64_t>(v), b);
  Put(b, 8);
}

// The length takes one, three or seven bytes: 254 is the single byte 0xFE, 255 is 0xFF and a word,
// and from 65534 on the word is 0xFFFF and a dword follows.
void Archive::WriteString(std::string_view s) {
  const std::size_t n = s.size();
  assert(n <= 0xFFFFFFFFu);
  if (n < 0xFF) {
    WriteByte(std::uint8_t(n));
  } else if (n < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(std::uint16_t(n));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(std::uint32_t(n));
  }
  Put(s.data(), n);
}

void Archive::WriteCount(std::uint32_t n) {
  if (n < 0xFFFF) {
    WriteWord(std::uint16_t(n));
  } else {
    WriteWord(0xFFFF);
    WriteDword(n);
  }
}

// If the first object stored writes no others, its class gets index 1 and it gets 2. Another
// object of that class then starts with tag 0x8001 and gets 3, and storing the first one again
// writes just the word 2.
void Archive::WriteObject(const CObject* obj) {
  if (!obj) {
    WriteWord(kNullTag);
    return;
  }
  if (const auto it = storedIndex_.find(obj); it != storedIndex_.end()) {
    if (it->second < kBigIndexTag) {
      WriteWord(std::uint16_t(it->second));
    } else {
      WriteWord(kBigIndexTag);
      WriteDword(it->second);
    }
    return;
  }
  const RuntimeClass* cls = obj->GetRuntimeClass();
  assert(cls->create && "only classes with dynamic creation can be stored");
  if (const auto it = storedIndex_.find(cls); it != storedIndex_.end()) {
    if (it->second < kBigIndexTag) {
      WriteWord(std::uint16_t(kClassTag | it->second));
    } else {
      WriteWord(kBigIndexTag);
      WriteDword(kBigClassTag | it->second);
    }
  } else {
    const std::size_t nameLength = std::strlen(cls->name);
    WriteWord(kNewClassTag);
    WriteWord(cls->schema);
    WriteWord(std::uint16_t(nameLength));
    Put(cls->name, nameLength);
    storedIndex_.emplace(cls, nextIndex_++);
  }
  // The index is assigned before the record is written, so an object that refers back to itself,
  // directly or through others, yields a back-reference instead of endless recursion. LoadObject
  // numbers in the same order.
  storedIndex_.emplace(obj, nextIndex_++);
  // Serialize only reads when loading; storing leaves the object as it is.
  const_cast<CObject*>(obj)->Serialize(*this);
}

// ---- loading

void Archive::Refill(std::size_t n) {
  assert(!storing_);
  // Without a source the window is already the whole stream. Testing n here, before the resize,
  // keeps a false length from allocating memory.
  if (!source_ || n > Remaining()) Fail("the stream ends inside a record", true);
  // What is left of the window moves to its front, and the source fills the rest.
  const std::size_t kept = in_.size() - pos_;
  if (kept) std::memmove(window_.data(), in_.data() + pos_, kept);
  consumed_ += pos_;
  pos_ = 0;
  // Resizing may free the storage in_ still points into, so the kept bytes had to move first, and
  // in_ is set again below.
  if (window_.size() < std::max(n, kSourceChunk)) window_.resize(std::max(n, kSourceChunk));
  // Never asks the source for bytes beyond the declared size. With 100000 bytes in all and 2 kept
  // at offset 65534, the window has room for 65534 more but only 34464 are wanted.
  const std::size_t wanted = std::size_t(std::min<std::uint64_t>(window_.size() - kept, Remaining() - kept));
  std::size_t got = 0;
  // A source may return fewer bytes than asked, so reading goes on until n are there; a read of
  // zero bytes means its end.
  while (kept + got < n) {
    const std::size_t k = source_->Read(window_.data() + kept + got, wanted - got);
    if (k == 0) break;
    got += k;
  }
  in_ = std::span<const std::uint8_t>(window_.data(), kept + got);
  if (kept + got < n) Fail("the stream ends inside a record", true);
}

void Archive::Get(void* data, std::size_t n) {
  Need(n);
  std::memcpy(data, in_.data() + pos_, n);
  pos_ += n;
}

std::uint8_t Archive::ReadByte() {
  Need(1);
  return in_[pos_++];
}

std::uint16_t Archive::ReadWord() {
  Need(2);
  const auto v = FromLittleEndian<std::uint16_t>(in_.data() + pos_);
  pos_ += 2;
  return v;
}

std::uint32_t Archive::ReadDword() {
  Need(4);
  const auto v = FromLittleEndian<std::uint32_t>(in_.data() + pos_);
  pos_ += 4;
  return v;
}

float Archive::ReadFloat() {
  const float v = BitCast<float>(ReadDword());
  if (finiteOnly_ && !std::isfinite(v)) Fail("a number that is not finite");
  return v;
}

double Archive::ReadDouble() {
  Need(8);
  const double v = BitCast<double>(FromLittleEndian<std::uint64_t>(in_.data() + pos_));
  pos_ += 8;
  if (finiteOnly_ && !std::isfinite(v)) Fail("a number that is not finite");
  return v;
}

std::string Archive::ReadString() {
  std::uint32_t n = ReadByte();
  if (n == 0xFF) {
    n = ReadWord();
    if (n == 0xFFFF) n = ReadDword();
  }
  // Need brings the whole string into the window at once, so this limit also bounds how far one
  // string can make the window grow.
  if (n > kMaxStringLength) Fail("a string is longer than any document holds");
  Need(n);
  std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
  pos_ += n;
  return s;
}

std::uint32_t Archive::ReadCount(std::size_t minElementBytes) {
  std::uint32_t n = ReadWord();
  if (n == 0xFFFF) n = ReadDword();
  if (n > kMaxCount) Fail("a count is larger than any document holds");
  // Dividing what remains avoids an overflow in multiplying the count. With 10 bytes left and
  // elements of 2, a count of 5 passes and 6 fails; a minimum of 0 turns the test off.
  if (minElementBytes && n > Remaining() / minElementBytes) Fail("a count is larger than the stream", true);
  return n;
}

CObject* Archive::ReadObject() { return LoadObject(false); }

std::unique_ptr<CObject> Archive::ReadOwnedObject() { return std::unique_ptr<CObject>(LoadObject(true)); }

void Archive::Skip(std::size_t n) {
  if (n > Remaining()) Fail("the stream ends inside a record", true);
  // A window at a time, so skipping holds no more than reading does.
  while (n > 0) {
    // Asks for no more than the window holds, or for one byte when it is empty, so that Refill
    // loads an ordinary chunk and not all n bytes.
    Need(std::min(n, std::max<std::size_t>(in_.size() - pos_, 1)));
    const std::size_t step = std::min(n, in_.size() - pos_);
    pos_ += step;
    n -= step;
  }
}

void Archive::AbandonAll() {
  for (Entry& e : loadTable_) {
    if (e.obj) e.obj->AbandonLoad();
  }
}

// 0x8001 is class 1, 0x0002 is object 2, and 0x7FFF followed by 0x80008000 is class 0x8000. The
// caller must have dealt with 0xFFFF already, as its high bit would pass for a class mark.
std::uint32_t Archive::ReferencedIndex(std::uint16_t tag, bool* isClass) {
  std::uint32_t index = tag;
  *isClass = (tag & kClassTag) != 0;
  if (*isClass) {
    index = tag & ~kClassTag;
  } else if (tag == kBigIndexTag) {
    index = ReadDword();
    *isClass = (index & kBigClassTag) != 0;
    index &= ~kBigClassTag;
  }
  if (index == 0 || index >= loadTable_.size()) Fail("a reference to an index not yet assigned");
  return index;
}

void Archive::SkipForeignObject(const std::function<void(Archive&)>& readRecord) {
  const std::uint16_t tag = ReadWord();
  if (tag == kNullTag) return;
  if (tag == kNewClassTag) {
    ReadWord();  // schema
    Skip(ReadWord());
    // The non-null class pointer is what tells a foreign class from a foreign object in the check
    // below. Both take an index because the writer counted them.
    loadTable_.push_back({&kForeignClass, nullptr, false, 0, true});
  } else {
    bool isClass = false;
    const Entry& e = loadTable_[ReferencedIndex(tag, &isClass)];
    if (!e.foreign) Fail("a known class or object among foreign entries");
    if (isClass != (e.cls != nullptr)) Fail("a class reference to an object, or the reverse");
    if (!isClass) return;  // an earlier entry again
  }
  loadTable_.push_back({nullptr, nullptr, false, 0, true});
  readRecord(*this);
}

std::vector<std::unique_ptr<CObject>> Archive::TakeUnowned() {
  std::vector<std::unique_ptr<CObject>> unowned;
  for (Entry& e : loadTable_) {
    if (e.owned) {
      unowned.emplace_back(e.obj);
      // The destructor must no longer delete the object, but its entry keeps the pointer so that
      // later references still resolve.
      e.owned = false;
    }
  }
  return unowned;
}

std::vector<std::pair<CObject*, CObject*>> Archive::LoadedObjects() const {
  std::vector<std::pair<CObject*, CObject*>> objects;
  for (const Entry& e : loadTable_) {
    // Owner 0 leads to the null entry at the front of the table, so an object adopted by the
    // caller gets a null owner here.
    if (e.obj) objects.emplace_back(e.obj, e.owned ? nullptr : loadTable_[e.owner].obj);
  }
  return objects;
}

// The object whose record is being read adopts the object at index. Ownership must stay a
// forest: an object may not end up owning itself through a chain of owners.
void Archive::Adopt(std::uint32_t index) {
  Entry& e = loadTable_[index];
  if (!e.owned) Fail("an object with two owners");
  const std::uint32_t owner = loading_.empty() ? 0 : loading_.back();
  int steps = 0;
  // Say A's record reads B as owned and B's record claims A. That claim passes, as B has no owner
  // yet; when B is then adopted by A, the walk goes from A to its owner B and fails.
  for (std::uint32_t o = owner; o != 0; o = loadTable_[o].owner) {
    if (o == index) Fail("an object that owns itself");
    if (++steps > kMaxDepth) Fail("objects nested too deeply");
  }
  e.owned = false;
  e.owner = owner;
}

const RuntimeClass* Archive::LoadClassRecord() {
  const std::uint16_t schema = ReadWord();
  const std::uint16_t length = ReadWord();
  Need(length);
  // The name points into the window, which the next refill may overwrite, so it is used before
  // anything more is read.
  const std::string_view name(reinterpret_cast<const char*>(in_.data() + pos_), length);
  pos_ += length;
  const RuntimeClass* cls = registry_->Find(name);
  if (!cls || !cls->create) Fail("unknown class " + std::string(name));
  if (cls->schema != schema) Fail("class " + std::string(name) + " has another schema");
  return cls;
}

CObject* Archive::LoadObject(bool adopt) {
  const std::uint16_t tag = ReadWord();
  if (tag == kNullTag) return nullptr;

  const RuntimeClass* cls = nullptr;
  if (tag == kNewClassTag) {
    cls = LoadClassRecord();
    loadTable_.push_back({cls, nullptr, false});
  } else {
    bool isClass = false;
    const std::uint32_t index = ReferencedIndex(tag, &isClass);
    Entry& e = loadTable_[index];
    if (e.foreign) Fail("a reference to a foreign entry");
    if (isClass) {
      if (!e.cls) Fail("a class reference to an object");
      cls = e.cls;
    } else {
      if (!e.obj) Fail("an object reference to a class");
      // An object first met as a plain reference can still be adopted by a later record, as long
      // as nobody owns it yet.
      if (adopt) Adopt(index);
      return e.obj;
    }
  }

  // A new object: entered in the table before its record is read, so the record
  // (and the records of its children) can refer to it.
  if (loading_.size() >= std::size_t(kMaxDepth)) Fail("objects nested too deeply");
  CObject* obj = cls->create();
  // Kept as an index, not a reference to the entry, because nested records grow the table and may
  // move it.
  const auto index = std::uint32_t(loadTable_.size());
  loadTable_.push_back({nullptr, obj, true, 0});
  loading_.push_back(index);
  obj->Serialize(*this);
  // The object leaves the stack before it is adopted, so that the top is the record that asked for
  // it and not the object itself.
  loading_.pop_back();
  if (adopt) Adopt(index);
  return obj;
}

}  // namespace qw
