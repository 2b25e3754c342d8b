#pragma once

#include <QObject>

#include <mpv/render.h>

#include <atomic>
#include <functional>
#include <memory>

// One mpv render context (the video output of a core). mpv's update callback
// only posts a queued call of onUpdate on the receiver's thread; it never
// calls mpv. The context must be destroyed before its core, and for OpenGL
// with that GL context current.
class MpvRenderContext final
{
public:
    // Creates the context; isValid() is false when mpv refused the parameters.
    MpvRenderContext(mpv_handle *core, mpv_render_param *params, QObject *receiver,
                     std::function<void()> onUpdate);
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext &) = delete;
    MpvRenderContext &operator=(const MpvRenderContext &) = delete;

    bool isValid() const { return m_context != nullptr; }
    int error() const { return m_error; }
    // Renders the current frame with the given target parameters.
    void render(mpv_render_param *params);

private:
    static void updateCallback(void *self);

    mpv_render_context *m_context = nullptr;
    int m_error = 0;
    QObject *m_receiver;
    std::function<void()> m_onUpdate;
    // Set while a call of onUpdate is queued, so callbacks do not pile up.
    std::shared_ptr<std::atomic_bool> m_updateQueued = std::make_shared<std::atomic_bool>(false);
};
