/*
 * Owns the mpv render context and holds a file with video back in mpv's hook until there is one. A
 * hook event that finds no context starts an asynchronous track-list read; its reply either lets
 * the file go on or keeps the hook's id and emits contextWanted(). A successful create() then sets
 * the decoding option and continues that hook. Events are told apart by the bits in
 * reply_userdata, so handle() leaves the others to its caller.
 */
#include "videooutput.h"

#include "mpvcore.h"
#include "mpvrendercontext.h"
#include "mpvlists.h"

#include <mpv/render_gl.h>

#include <cstdio>

namespace {

// The byte order that QImage::Format_RGB32 has in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
char kSoftwareFormat[] = "bgr0";
#else
char kSoftwareFormat[] = "0rgb";
#endif

// The on_preloaded hook's events carry this; the replies of its track-list
// reads carry the bit and the hook's id.
constexpr quint64 kPreloadedHook = quint64(1) << 61;
// The reports of hwdec-current carry this.
constexpr quint64 kDecoderReport = quint64(1) << 60;

} // namespace

VideoOutput::VideoOutput(MpvCore &core, QObject *parent) : QObject(parent), m_core(core)
{
    if (!m_core.isAvailable())
        return;
    mpv_hook_add(m_core.handle(), kPreloadedHook, "on_preloaded", 0);
    mpv_observe_property(m_core.handle(), kDecoderReport, "hwdec-current", MPV_FORMAT_STRING);
}

VideoOutput::~VideoOutput()
{
    continueWaitingFile(); // the core would wait for ever
    // An OpenGL surface frees its context here, with its GL context current;
    // a software context needs nothing current.
    if (m_context)
        emit releaseNeeded();
    // Does nothing when a slot of releaseNeeded() has already freed the context. m_core is only a
    // reference, so the core must still exist here.
    release();
}

QString VideoOutput::createOpenGL(ProcAddress procAddress, void *procContext)
{
    mpv_opengl_init_params glParams{procAddress, procContext};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // Set before create(), which reads it through applyDecoding() to choose the decoder.
    m_openGL = true;
    return create(params);
}

QString VideoOutput::createSoftware()
{
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_openGL = false;
    return create(params);
}

QString VideoOutput::create(void *params)
{
    // The old context goes before the new one is made, as mpv allows one render context per core.
    release();
    if (!m_core.isAvailable())
        return m_core.errorString();
    auto context = std::make_unique<MpvRenderContext>(m_core.handle(), static_cast<mpv_render_param *>(params),
                                                      this, [this] { emit frameReady(); });
    // On failure m_context stays null and a waiting file keeps waiting, so a later create that
    // succeeds can still let it go on.
    if (!context->isValid())
        return QString::fromUtf8(mpv_error_string(context->error()));
    m_context = std::move(context);
    applyDecoding(); // before the waiting file's decoders start
    continueWaitingFile();
    return {};
}

bool VideoOutput::handle(const mpv_event &event)
{
    if (event.event_id == MPV_EVENT_HOOK && event.reply_userdata == kPreloadedHook) {
        const quint64 id = static_cast<const mpv_event_hook *>(event.data)->id;
        if (m_context)
            mpv_hook_continue(m_core.handle(), id);
        else // whether the file has video comes in the reply
            mpv_get_property_async(m_core.handle(), kPreloadedHook | id, "track-list", MPV_FORMAT_NODE);
        return true;
    }
    if (event.event_id == MPV_EVENT_PROPERTY_CHANGE && event.reply_userdata == kDecoderReport) {
        decoderRead(*static_cast<const mpv_event_property *>(event.data));
        return true;
    }
    // A bit test, not an equality, since the hook's id shares the value: id 5 is sent as 2^61 + 5,
    // and masking the bit off gives 5 back.
    if (event.event_id == MPV_EVENT_GET_PROPERTY_REPLY && (event.reply_userdata & kPreloadedHook)) {
        trackListRead(event.reply_userdata & ~kPreloadedHook, *static_cast<const mpv_event_property *>(event.data));
        return true;
    }
    return false;
}

void VideoOutput::trackListRead(quint64 hookId, const mpv_event_property &trackList)
{
    // A reply in any format but a node counts as no video, so the hook is continued rather than
    // left waiting.
    const bool video = trackList.format == MPV_FORMAT_NODE && hasVideoTrack(*static_cast<mpv_node *>(trackList.data));
    // The read is asynchronous, so a context may have been made since the hook event; then nothing
    // needs to wait.
    if (!video || m_context) {
        mpv_hook_continue(m_core.handle(), hookId);
        return;
    }
    // Both fields are set before the signal, because a slot called directly can reach
    // continueWaitingFile() before emit returns.
    m_fileWaiting = true;
    m_waitingHook = hookId;
    emit contextWanted(); // the surface may create the context right here
}

void VideoOutput::continueWaitingFile()
{
    // The flag is cleared as it is read, so each waiting hook is continued once, however often
    // create() and the destructor come here.
    if (std::exchange(m_fileWaiting, false))
        mpv_hook_continue(m_core.handle(), m_waitingHook);
}

void VideoOutput::release() { m_context.reset(); }

void VideoOutput::renderOpenGL(int framebuffer, int width, int height)
{
    if (!m_context)
        return;
    mpv_opengl_fbo fbo{framebuffer, width, height, 0};
    // OpenGL counts rows from the bottom, so without the flip the picture would stand on its head.
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context->render(params);
}

void VideoOutput::renderSoftware(void *pixels, int width, int height, qsizetype bytesPerLine)
{
    if (!m_context)
        return;
    int size[] = {width, height};
    // mpv reads the stride through a size_t pointer, hence a converted local rather than the
    // address of the qsizetype argument.
    size_t stride = size_t(bytesPerLine);
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, kSoftwareFormat},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_context->render(params);
}

void VideoOutput::setHasPicture(bool picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    emit pictureChanged(picture);
}

void VideoOutput::setHardwareDecoding(bool wanted)
{
    m_hardwareWanted = wanted;
    // Without a context the wish is only stored; create() applies it later.
    if (m_context)
        applyDecoding();
}

void VideoOutput::applyDecoding()
{
    // Both must hold: hardware decoding wanted with a software context still gives "no".
    m_core.setString("hwdec", m_hardwareWanted && m_openGL ? "auto-safe" : "no");
}

void VideoOutput::decoderRead(const mpv_event_property &property)
{
    // For a string, data points to a char pointer, hence the double indirection; any other format
    // clears the name.
    m_hardwareDecoder =
        property.format == MPV_FORMAT_STRING ? QString::fromUtf8(*static_cast<char **>(property.data)) : QString();
    if (qEnvironmentVariableIntValue("ONDAVIA_DEBUG") == 1 && !m_hardwareDecoder.isEmpty())
        std::fprintf(stderr, "ondavia: hwdec-current=%s\n", qPrintable(m_hardwareDecoder));
}
