#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers modal message boxes while a test runs: it polls for the active
// modal QMessageBox (also inside its nested event loop), records its text and
// presses the button with the given role (accept by default).
class ModalWatcher final : public QObject
{
    Q_OBJECT

public:
    explicit ModalWatcher(QObject *parent = nullptr);

    QStringList texts; // the text of every box answered, in order
    bool answerYes = true;

private:
    void poll();
    QTimer m_timer;
};
