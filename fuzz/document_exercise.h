#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qw {
class CQwellDoc;
}

namespace qw::fuzz {

// The classes the program knows, in the registry it reads files and the clipboard with.
void RegisterProgramClasses();

// The built-in world at a dialog index, as a new document has it.
void BuildWorld(CQwellDoc& doc, int index);

// What a user may do with a document that opened or took a paste: it runs, a selection that
// the bits of choice pick goes through editing commands they pick (undo and redo among them),
// it runs again, and it is saved. The save, and the file after each step of the undo history,
// must open again and save the same bytes (unless the world computed numbers that are not
// finite, which no file holds); anything else aborts, as a finding.
void Exercise(CQwellDoc& doc, std::uint32_t choice);
// The choice an input ends with.
std::uint32_t ChoiceOf(std::span<const std::uint8_t> input);

// With QW_FUZZ_SEEDS=DIR in the environment, writes a seed to DIR for each built-in world:
// "worldNN.extension", holding what seedOf makes of the world's new document.
void WriteWorldSeeds(const char* extension, const std::function<std::vector<std::uint8_t>(CQwellDoc&)>& seedOf);

}  // namespace qw::fuzz
