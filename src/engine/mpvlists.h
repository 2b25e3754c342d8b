#pragma once

#include "mediaengine.h"

#include <mpv/client.h>

// The audio and subtitle tracks in mpv's "track-list" property (a node array
// of maps); video tracks and entries that are not maps are left out.
QList<MediaEngine::Track> tracksFromTrackList(const mpv_node &trackList);

// The chapters in mpv's "chapter-list" property (a node array of maps with
// "title" and "time"), in its order; entries without a time are left out.
QList<MediaEngine::Chapter> chaptersFromChapterList(const mpv_node &chapterList);

// Whether mpv's "track-list" holds a video track (a still picture counts).
bool hasVideoTrack(const mpv_node &trackList);
