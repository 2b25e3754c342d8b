#include "mpvrendercontext.h"

#include <QMetaObject>

MpvRenderContext::MpvRenderContext(mpv_handle *core, mpv_render_param *params, QObject *receiver,
                                   std::function<void()> onUpdate)
    : m_receiver(receiver), m_onUpdate(std::move(onUpdate))
{
    m_error = mpv_render_context_create(&m_context, core, params);
    if (m_error < 0) {
        m_context = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_context, &MpvRenderContext::updateCallback, this);
}

MpvRenderContext::~MpvRenderContext()
{
    if (!m_context)
        return;
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    mpv_render_context_free(m_context);
}

void MpvRenderContext::render(mpv_render_param *params)
{
    if (m_context)
        mpv_render_context_render(m_context, params);
}

void MpvRenderContext::updateCallback(void *self)
{
    auto *ctx = static_cast<MpvRenderContext *>(self);
    if (ctx->m_updateQueued->exchange(true))
        return;
    // The call holds its own copies, not the context, which may be gone when
    // it runs; a call still queued when the receiver goes is dropped.
    QMetaObject::invokeMethod(
        ctx->m_receiver,
        [queued = ctx->m_updateQueued, fn = ctx->m_onUpdate] {
            *queued = false;
            fn();
        },
        Qt::QueuedConnection);
}
