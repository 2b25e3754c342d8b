#pragma once

#include "engine/mpvengine.h"

// Engine options for tests and benchmarks: no picture and no sound, so runs
// side by side stay quiet and need no GPU.
inline MpvEngine::Options silentEngineOptions(MpvEngine::Surface surface = MpvEngine::Surface::Automatic)
{
    MpvEngine::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    options.surface = surface;
    return options;
}
