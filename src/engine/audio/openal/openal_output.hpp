// The sound output the app installs: OpenAL Soft's default device. This folder (audio/openal/, the
// catnap_openal library) is OpenAL's one home: the engine core and the game only know the AudioDevice
// interface, the app links this library for its output, and tests link it for the loopback device.
#pragma once

namespace engine {

class AudioSystem;
class Runtime;

/// Puts the OpenAL output behind the runtime's audio, or a null device with one warning when none can
/// be opened (the game then runs silently).
AudioSystem& InstallOpenALOutput(Runtime& runtime);

}  // namespace engine
