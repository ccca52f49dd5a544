// Audio-layer hooks for the rest of the SDL backend.
#pragma once

// Stops every driver so no audio thread runs while the process ends.
void sdl_ShutdownAudio();
