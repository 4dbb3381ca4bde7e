#pragma once

class QObject;

namespace vostal::ui {

// Sound playback lives in a module of its own (libvostal-sound.so), which the
// game opens at the first sound: linking Qt Multimedia into the game would map
// its libraries (PulseAudio, codecs, Qt Network) at every start.
//
// The module's one entry point, a C function by this name: plays the WAV file at
// utf8Path without waiting for it, with an effect owned by owner; with no audio
// output it plays nothing, silently.
using PlayWavFunction = void (*)(QObject* owner, const char* utf8Path);
inline constexpr const char* kPlayWavSymbol = "vostal_play_wav";

} // namespace vostal::ui
