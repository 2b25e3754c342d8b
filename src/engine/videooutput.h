#pragma once

#include <QObject>
#include <QString>

#include <mpv/client.h>

#include <memory>

class MpvCore;
class MpvRenderContext;

// The engine's video, for the surface that shows it: the surface creates the
// render context (with OpenGL, or mpv's software renderer), draws each frame
// when frameReady() says one waits, and frees the context again. It knows no
// widget; the surface knows no mpv.
//
// mpv's video output cannot start without a render context, and making one
// with OpenGL loads the whole GL driver: so it is made when the first file
// with a video track (a cover picture counts) is about to start its video.
// At that point (libmpv's on_preloaded hook, once the file is opened and
// before its decoders start) the core waits while contextWanted() asks the
// surface for a context, and goes on once one exists. Audio files never
// wait and load no OpenGL.
//
// Hardware decoding, where it is wanted, is for the OpenGL surface alone
// (through the VA-API interop the core loads with it); the software surface
// decodes in software. mpv falls back to software by itself where the
// machine offers no hardware decoder. hardwareDecoder() reads mpv's
// hwdec-current: "no" while a video is decoded in software, "" while none
// is; with ONDAVIA_DEBUG=1 each change is printed on standard error.
//
// For OpenGL every call that touches the context (create, render, release)
// is made with its GL context current; when the engine goes first it emits
// releaseNeeded(), and a surface holding an OpenGL context then calls
// release() with it current.
class VideoOutput final : public QObject
{
    Q_OBJECT

public:
    // Looks up an OpenGL function in the surface's current GL context.
    using ProcAddress = void *(*)(void *context, const char *name);

    explicit VideoOutput(MpvCore &core, QObject *parent = nullptr);
    ~VideoOutput() override;

    // Each returns "" or why mpv cannot render that way; a context made
    // before is freed first.
    QString createOpenGL(ProcAddress procAddress, void *procContext);
    QString createSoftware();
    bool hasContext() const { return m_context != nullptr; }
    void release();

    // Follows the core's events; true for those only the video output is about.
    bool handle(const mpv_event &event);

    // Draws the current frame upright into the framebuffer object.
    void renderOpenGL(int framebuffer, int width, int height);
    // Draws the current frame into 32-bit pixels laid out as
    // QImage::Format_RGB32; rows and buffer aligned to 64 bytes are fastest.
    void renderSoftware(void *pixels, int width, int height, qsizetype bytesPerLine);

    // Whether mpv's video output has a picture (a video plays or is paused);
    // without one the surface shows black, whatever was drawn last.
    bool hasPicture() const { return m_picture; }
    void setHasPicture(bool picture);

    // From the next decoder on (mpv starts a new one at once for a video playing).
    void setHardwareDecoding(bool wanted);
    QString hardwareDecoder() const { return m_hardwareDecoder; }

signals:
    void frameReady();
    void pictureChanged(bool hasPicture);
    // A file with video waits for a render context: create one.
    void contextWanted();
    void releaseNeeded();

private:
    QString create(void *params);
    void trackListRead(quint64 hookId, const mpv_event_property &trackList);
    void continueWaitingFile();
    void applyDecoding();
    void decoderRead(const mpv_event_property &property);

    MpvCore &m_core;
    std::unique_ptr<MpvRenderContext> m_context;
    bool m_picture = false;
    bool m_openGL = false;
    bool m_hardwareWanted = false;
    QString m_hardwareDecoder;
    bool m_fileWaiting = false; // the core waits in the hook for a context
    quint64 m_waitingHook = 0;
};
