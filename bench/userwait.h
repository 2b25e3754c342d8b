#pragma once

// What the benchmarks that time what the user waits for share: the samples
// of one figure with their median and range, the line each prints with its
// goal, the wait for a widget's next repaint through the event loop, and the
// longest freeze of the GUI thread.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <benchmark/benchmark.h>

// The samples of one figure, in milliseconds (or any unit the goal names).
class Samples final
{
public:
    void add(double value) { m_values.append(value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    qsizetype size() const { return m_values.size(); }
    double median() const
    {
        QList<double> v = m_values;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double min() const { return m_values.isEmpty() ? 0 : *std::min_element(m_values.cbegin(), m_values.cend()); }
    double max() const { return m_values.isEmpty() ? 0 : *std::max_element(m_values.cbegin(), m_values.cend()); }
    const QList<double> &values() const { return m_values; }

private:
    QList<double> m_values;
};

// A goal on the median: below (or at most) a limit.
struct Goal
{
    enum Kind { Below, AtMost } kind;
    double limit;
    const char *unit;

    bool metBy(double value) const { return kind == Below ? value < limit : value <= limit; }
    QString text() const
    {
        return QStringLiteral("%1 %2 %3").arg(kind == Below ? u"<" : u"≤").arg(limit).arg(QString::fromUtf8(unit));
    }
};

inline QString figureText(double value, const char *unit)
{
    const double size = std::abs(value);
    const int decimals = size < 1 ? 3 : size < 10 ? 2 : 1;
    return (QString::number(value, 'f', decimals) + QLatin1Char(' ') + QString::fromUtf8(unit)).trimmed();
}

// Prints "figure: NAME: median M (range A–B) UNIT over N runs; goal G: met"
// (or "not met", or no goal part), and sets the benchmark's counters.
inline void report(benchmark::State *state, const QString &name, const Samples &samples, const char *unit,
                   const Goal *goal = nullptr)
{
    QString line = QStringLiteral("figure: %1: median %2 (range %3–%4) over %5 runs")
                       .arg(name, figureText(samples.median(), unit), figureText(samples.min(), unit),
                            figureText(samples.max(), unit))
                       .arg(samples.size());
    if (goal)
        line += QStringLiteral("; goal %1: %2").arg(goal->text(), goal->metBy(samples.median()) ? u"met" : u"NOT MET");
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    if (state) {
        state->counters["median"] = samples.median();
        state->counters["min"] = samples.min();
        state->counters["max"] = samples.max();
        if (goal)
            state->counters["goal_met"] = goal->metBy(samples.median()) ? 1 : 0;
    }
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget &widget) : m_widget(&widget) { widget.installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
};

// Runs the action, then the event loop until the widget has been painted
// again (the paint and the window's flush included, as processEvents()
// returns only after them); the milliseconds from the action's start, or -1
// when no repaint came within ten seconds.
inline double msUntilRepainted(QWidget &widget, const std::function<void()> &action)
{
    PaintCounter paints(widget);
    QElapsedTimer clock;
    clock.start();
    action();
    while (paints.count() == 0) {
        if (clock.elapsed() > 10000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest time the GUI thread did not answer while the meter ran: a
// precise timer on that thread asks every 2 ms, and the longest gap between
// two answers (the 2 ms included) is the longest freeze the user could see.
class FreezeMeter final : public QObject
{
public:
    FreezeMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
    }
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_lastNs = 0;
        m_timer.start();
    }
    // The longest gap in milliseconds, up to now.
    double stop()
    {
        answer();
        m_timer.stop();
        return double(m_longestNs) / 1e6;
    }

private:
    void answer()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// Runs the event loop until nothing is left to do.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
