#include "video/positionstrip.h"

#include "common/webaddress.h"
#include "engine/mediaengine.h"
#include "video/positionslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A click on the groove jumps there, as in any media player, instead of
// stepping a page.
class JumpToClickStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// h:mm:ss, or m:ss under an hour; built by hand, as it is on every move of the knob.
QString clock(double seconds)
{
    const qint64 total = qint64(std::floor(std::max(seconds, 0.0)));
    const qint64 h = total / 3600, m = total / 60 % 60, s = total % 60;
    QString text = QString::number(h > 0 ? h : m);
    const auto twoDigits = [&text](qint64 n) {
        text += QLatin1Char(':');
        text += QLatin1Char(char('0' + n / 10));
        text += QLatin1Char(char('0' + n % 10));
    };
    if (h > 0)
        twoDigits(m);
    twoDigits(s);
    return text;
}

// The text with every digit as wide as the widest: the room a time of
// that shape needs, whichever digits it shows.
QString widestDigits(QString text, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    for (QChar &c : text) {
        if (c.isDigit())
            c = widest;
    }
    return text;
}

} // namespace

PositionStrip::PositionStrip(MediaEngine &engine, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_slider(new PositionSlider(this)), m_time(new QLabel(this)),
      m_offer(new QPushButton(this)), m_notice(new QLabel(this)), m_noticeTimer(new QTimer(this)),
      m_flash(new QTimer(this)), m_move(new QTimer(this))
{
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    setPalette(dark);
    setAutoFillBackground(true);

    auto *style = new JumpToClickStyle;
    style->setParent(m_slider);
    m_slider->setStyle(style);
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Opaque, and of a fixed size while the time keeps its shape: a new
    // second repaints the text alone, without laying the strip out again.
    m_time->setAutoFillBackground(true);
    m_slider->setAccessibleName(tr("Position"));
    m_time->setAccessibleName(tr("Time"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_slider, 1);
    m_offer->setObjectName(QStringLiteral("continueOffer"));
    m_offer->setFlat(true);
    m_offer->setFocusPolicy(Qt::NoFocus); // the keys go on to the window
    m_offer->setCursor(Qt::PointingHandCursor);
    m_offer->setStyleSheet(QStringLiteral("QPushButton { color: #9fd0ff; border: none; padding: 0 2px; }"));
    m_offer->hide();
    layout->addWidget(m_offer);
    layout->addWidget(m_time);
    connect(m_offer, &QPushButton::clicked, this, &PositionStrip::offerClicked);
    // Ignored width: a long notice is cut at the strip's edge instead of widening the window.
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_notice->setAccessibleName(tr("Notice"));
    m_notice->hide();
    layout->addWidget(m_notice, 1);
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(kNoticeMs);
    connect(m_noticeTimer, &QTimer::timeout, this, &PositionStrip::hideNotice);

    m_flash->setSingleShot(true);
    m_flash->setInterval(kFlashMs);
    connect(m_flash, &QTimer::timeout, this, &PositionStrip::refresh);

    connect(m_move, &QTimer::timeout, this, &PositionStrip::refresh);
    connect(&engine, &MediaEngine::timeChanged, this, [this] {
        refresh();
        // The length may be known now; the next moves count from this report.
        m_move->stop();
        pace();
    });
    connect(&engine, &MediaEngine::loadedChanged, this, &PositionStrip::refresh);
    connect(&engine, &MediaEngine::bufferingChanged, this, &PositionStrip::refresh);
    connect(&engine, &MediaEngine::playbackStateChanged, this, &PositionStrip::pace);
    connect(m_slider, &QSlider::valueChanged, this, &PositionStrip::seek);
    refresh();
}

QString PositionStrip::timeText() const { return m_time->text(); }

QString PositionStrip::noticeText() const { return m_notice->isHidden() ? QString() : m_notice->text(); }

void PositionStrip::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setToolTip(text);
    m_notice->setAccessibleDescription(text); // as the time text is told
    m_slider->hide();
    m_time->hide();
    m_notice->show();
    m_noticeTimer->start();
    showInPicture(text, kNoticeMs);
}

void PositionStrip::hideNotice()
{
    m_notice->hide();
    m_notice->clear();
    m_time->show();
    refresh(); // the slider, unless a live stream plays
}

void PositionStrip::showOffer(const QString &text)
{
    m_offer->setText(text);
    m_offer->setAccessibleName(text);
    m_offer->show();
    emit messageChanged();
}

void PositionStrip::hideOffer()
{
    m_offer->hide();
    m_offer->setText({});
    emit messageChanged();
}

QString PositionStrip::offerText() const
{
    return m_offer->isHidden() ? QString() : m_offer->text();
}

bool PositionStrip::hasMessage() const
{
    return !m_offer->isHidden();
}

void PositionStrip::flashTimeText(const QString &text)
{
    setTime(text);
    m_flash->start();
    showInPicture(text, kFlashMs);
}

void PositionStrip::setShownInPicture(bool inPicture)
{
    m_inPicture = inPicture;
    if (m_noticeTimer->isActive())
        showInPicture(m_notice->text(), m_noticeTimer->remainingTime());
}

void PositionStrip::showInPicture(const QString &text, int milliseconds)
{
    if (m_inPicture)
        m_engine.showText(text, milliseconds);
}

QString PositionStrip::bufferingText(int percent)
{
    return tr("Buffering %1 %").arg(percent);
}

QString PositionStrip::formatTime(double position, double duration)
{
    if (duration <= 0)
        return clock(position);
    return clock(position) + QStringLiteral(" / ") + clock(duration);
}

void PositionStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    pace();
}

// Hidden (full screen) or minimised, the knob stands; shown again, it is
// where the file is.
void PositionStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    pace();
}

void PositionStrip::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_move->stop();
}

bool PositionStrip::isOnShow() const
{
    return isVisible() && !window()->isMinimized();
}

void PositionStrip::pace()
{
    const double duration = m_engine.duration();
    if (m_engine.playbackState() != MediaEngine::PlaybackState::Playing || duration <= 0 || !isOnShow()) {
        m_move->stop();
        return;
    }
    // A pixel's worth of the file, or kMoveMs where that is rarer.
    const double perPixelMs = duration * 1000 / std::max(1, m_slider->width());
    const int interval = int(std::lround(std::min(std::max<double>(kMoveMs, perPixelMs), double(INT_MAX))));
    if (!m_move->isActive() || m_move->interval() != interval)
        m_move->start(interval);
}

void PositionStrip::refresh()
{
    const bool loaded = !m_engine.fileName().isEmpty();
    const double duration = loaded ? m_engine.duration() : 0;
    const int buffering = loaded ? m_engine.bufferingPercent() : -1;
    const QString time = buffering >= 0 ? bufferingText(buffering)
        : loaded                        ? formatTime(m_engine.position(), duration)
                                        : QString();
    if (time != m_time->text() && !m_flash->isActive()) { // the time text, told to assistive technology as well
        setTime(time);
        m_time->setAccessibleDescription(time);
        m_slider->setAccessibleDescription(time);
    }
    m_slider->setEnabled(loaded && duration > 0);
    // Nothing to seek to in a live stream: no slider.
    m_slider->setVisible(m_notice->isHidden() &&
                         !(loaded && duration <= 0 && webaddress::isWebAddress(m_engine.fileName())));
    if (m_slider->isSliderDown())
        return; // the user is dragging: leave the handle where the pointer has it
    m_refreshing = true;
    m_slider->setRange(0, int(std::lround(duration * 1000)));
    m_slider->setValue(loaded ? int(std::lround(m_engine.position() * 1000)) : 0);
    m_refreshing = false;
}

void PositionStrip::setTime(const QString &text)
{
    const QFontMetrics metrics = m_time->fontMetrics();
    const QString shape = widestDigits(text, metrics);
    const QSize room(std::max(metrics.horizontalAdvance(shape), metrics.boundingRect(shape).width()) + 1,
                     metrics.height());
    if (m_time->minimumSize() != room || m_time->maximumSize() != room)
        m_time->setFixedSize(room);
    m_time->setText(text);
}

void PositionStrip::seek(int milliseconds)
{
    if (!m_refreshing)
        m_engine.setPosition(milliseconds / 1000.0);
}
