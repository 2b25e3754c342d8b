#pragma once

#include <QObject>
#include <QString>

#include <memory>

class MpvCore;
class MpvRenderContext;

// The engine's video, for the surface that shows it: the surface creates the
// render context (with OpenGL, or mpv's software renderer), draws each frame
// when frameReady() says one waits, and frees the context again. It knows no
// widget; the surface knows no mpv.
//
// The engine loads no file before a render context exists. For OpenGL every
// call that touches the context (create, render, release) is made with its GL
// context current; when the engine goes first it emits releaseNeeded(), and
// a surface holding an OpenGL context then calls release() with it current.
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

    // Draws the current frame upright into the framebuffer object.
    void renderOpenGL(int framebuffer, int width, int height);
    // Draws the current frame into 32-bit pixels laid out as
    // QImage::Format_RGB32; rows and buffer aligned to 64 bytes are fastest.
    void renderSoftware(void *pixels, int width, int height, qsizetype bytesPerLine);

    // Whether mpv's video output has a picture (a video plays or is paused);
    // without one the surface shows black, whatever was drawn last.
    bool hasPicture() const { return m_picture; }
    void setHasPicture(bool picture);

signals:
    void frameReady();
    void pictureChanged(bool hasPicture);
    // A render context exists now: the engine may load files.
    void contextCreated();
    void releaseNeeded();

private:
    QString create(void *params);

    MpvCore &m_core;
    std::unique_ptr<MpvRenderContext> m_context;
    bool m_picture = false;
};
