#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qw {

class Archive;
class ClassRegistry;
class CQwellDoc;

// The largest file that is opened as a document.
constexpr std::uint64_t kMaxDocumentBytes = 1ull << 30;

// The first word of every document, and the format this program writes.
constexpr std::uint16_t kDocumentSignature = 0x7CF1;
constexpr std::uint16_t kDocumentFormat = 42;

// A stream that does not start with the document signature.
class NotADocumentError : public std::runtime_error {
 public:
  NotADocumentError() : std::runtime_error("This is not a Quarkwell document!") {}
};

// What the program tells the writer about the window the document is shown in. The view
// index of the active view goes into the document's savedViewIndex before saving.
struct DocumentSaveOptions {
  bool childMaximized = false;
  // A file holds only the proxies something borrows from; a snapshot of the document for
  // undo keeps the others too, since a proxy just selected is yet to be linked.
  bool keepUnusedProxies = false;
};

// The whole document record, in the current format.
void StoreDocument(CQwellDoc& doc, Archive& ar, const DocumentSaveOptions& options = {});

// Reads a document record of any format into doc, whose settings are the ones a value
// missing from an older format keeps (and, while doc is reloading, the ones it keeps
// whatever the file says), and whose contents are empty. A file of a newer format gives
// the placeholder world instead. Throws NotADocumentError or ArchiveError; objects nobody
// adopted stay with the archive.
void LoadDocument(CQwellDoc& doc, Archive& ar);

std::vector<std::uint8_t> SaveDocumentBytes(CQwellDoc& doc, const DocumentSaveOptions& options = {});

// What a load takes of the numbers: a file's must all be finite; an undo snapshot brings back
// what the world had computed.
enum class NumbersRead { FiniteOnly, AsSaved };

// Loads a whole document: read into a fresh document first and moved into doc only when
// the stream was read without fault, so a failed load leaves doc as it was. On failure
// returns false with the system's message in *error ("This is not a Quarkwell document!",
// "Unexpected file format.") and what was wrong with the bytes, in plain words, in *reason
// ("it is empty", "it is a PNG picture", ...). Classes come from the registry, by default the
// program's.
bool LoadDocumentBytes(CQwellDoc& doc, std::span<const std::uint8_t> bytes, std::string* error,
                       const ClassRegistry* registry = nullptr, NumbersRead numbers = NumbersRead::FiniteOnly,
                       std::string* reason = nullptr);

// The bytes of the document's file; none, with the reason in *error, for a document that
// holds a number that is not finite, which no file may hold.
std::optional<std::vector<std::uint8_t>> DocumentFileBytes(CQwellDoc& doc, const DocumentSaveOptions& options,
                                                           std::string* error);

// Saves without ever damaging the previous file. Success gives the document the path and
// clears its modified flag; failure leaves the document as it is and says why. A world
// that computed its way to numbers that are not finite is not saved.
bool SaveDocumentFile(CQwellDoc& doc, const std::string& path, std::string* error,
                      const DocumentSaveOptions& options = {});

// Loads a file as LoadDocumentBytes does; success gives the document the path (none for the
// placeholder of a newer file) and clears its modified flag. A file that cannot be read at
// all has a message that says why and no reason.
bool LoadDocumentFile(CQwellDoc& doc, const std::string& path, std::string* error,
                      const ClassRegistry* registry = nullptr, std::string* reason = nullptr);

// What the user is told of a file that was refused: the message on its first line, then the
// file's name with the reason, when there is one.
std::string RefusedFileNotice(const std::string& path, const std::string& error, const std::string& reason);

// Rewind's reading of the document's own file, with the document's reloading set by the
// caller. False when the document has no file (the caller rebuilds its built-in world). A
// file that no longer loads is reported and leaves the document as it was.
bool ReloadDocumentFile(CQwellDoc& doc, const ClassRegistry* registry = nullptr);

}  // namespace qw
