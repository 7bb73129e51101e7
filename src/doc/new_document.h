#pragma once

namespace qw {

class CQwellDoc;

// Gives the document the built-in world at a dialog index (see WorldAt) with every setting
// at its default, then the settings that suit that world. An index outside the table, or a
// world the catalogue cannot build, gives an empty world.
void BuildNewDocument(CQwellDoc& doc, int worldIndex);

}  // namespace qw
