#pragma once

#include "app/qt_sound_sink.h"

namespace qw {

class SoundTable;

// The recordings compiled into the program, by sound number.
QtSoundSink::Table BuiltInSoundFiles();
// Tells the table how long each recording lasts, and which could not be loaded.
void LearnSoundLengths(const QtSoundSink& sink, SoundTable& table);

}  // namespace qw
