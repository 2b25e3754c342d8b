#pragma once

#include "mediaengine.h"

#include <mpv/client.h>

// The audio and subtitle tracks in mpv's "track-list" property (a node array
// of maps); video tracks and entries that are not maps are left out.
QList<MediaEngine::Track> tracksFromTrackList(const mpv_node &trackList);

// Whether mpv's "track-list" holds a video track (a still picture counts).
bool hasVideoTrack(const mpv_node &trackList);
