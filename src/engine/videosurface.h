#pragma once

// What the engine needs of the widget it draws video into, whichever way
// that widget draws.
class VideoSurface
{
public:
    virtual ~VideoSurface() = default;

    // Whether mpv's video output has a picture (a video plays or is paused);
    // without one the surface is black, whatever was drawn last.
    virtual void setVideoActive(bool active) = 0;
    // Whether mpv renders into this surface.
    virtual bool hasRenderer() const = 0;
};
