#pragma once

// sound/: libvostal-sound.so, the module that plays the game's sounds on a thread of its own.

namespace vostal::ui {

// Sound playback lives in a module of its own (libvostal-sound.so), which the
// game opens at the first sound, so a start pays nothing for it. The module
// links no Qt: it talks to the sound server (PulseAudio, or PipeWire through its
// PulseAudio service) from a thread of its own, so a slow, hung or crashing
// server never holds up the window.
//
// The module's one entry point, a C function by this name: plays the WAV file at
// path (the system's bytes, UTF-8 or not) and returns at once. One sound at a
// time: a sound still playing is cut off by the next one; the last one asked for
// plays to its last sample, and the sink is silent after it. A file that is not
// a playable WAV (see core/wav_check.h) plays nothing and is named once on
// standard error with the reason; a machine without a sound server plays
// nothing, silently, and a server that appears later is used from the next
// sound on.
using PlayWavFunction = void (*)(const char* path);
inline constexpr const char* kPlayWavSymbol = "vostal_sound_play";

// For tests and benchmarks: whether a sound is still asked for or playing.
using SoundBusyFunction = bool (*)();
inline constexpr const char* kSoundBusySymbol = "vostal_sound_busy";

} // namespace vostal::ui
