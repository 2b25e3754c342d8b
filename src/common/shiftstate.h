#pragma once

#include <QKeyEvent>

// The shift state the window's and the list's keys look at: Shift, Ctrl and
// Alt. The keypad flag and the Meta key are not part of it.
inline Qt::KeyboardModifiers shiftState(const QKeyEvent &key)
{
    return key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// Enter on the main keyboard or on the keypad.
inline bool isEnter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}
