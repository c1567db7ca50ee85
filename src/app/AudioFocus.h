// AudioFocus: all sound pauses while the window is out of focus or the app is in the
// background, and resumes with it.
#pragma once

namespace tt {

class Input;
class Audio;

// Listens to the input's window and app events for the life of both services.
void PauseAudioWithoutFocus(Input& input, Audio& audio);

}  // namespace tt
