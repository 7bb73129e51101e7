#pragma once

namespace qw {

// The worlds a new document can start from: the index is the position in the
// "Create new simulation" dialog, the kind is what the world catalogue builds.
struct WorldEntry {
  const char* name;
  int kind;
  // One line for the dialog: what the world shows.
  const char* description;
};

constexpr int kWorldCount = 23;
// Null for an index outside the table.
const WorldEntry* WorldAt(int index);

// Kind groups that decide a document's settings.
bool IsSolarKind(int kind);
bool IsCrashKind(int kind);
bool IsGasKind(int kind);
bool IsPistonKind(int kind);

}  // namespace qw
