#pragma once

#include "engine/mpvengine.h"

// Engine options for tests and benchmarks: no picture and no sound, so runs
// side by side stay quiet and need no GPU.
inline MpvEngine::Options silentEngineOptions()
{
    MpvEngine::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    return options;
}
