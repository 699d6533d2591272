#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

// Locks a control's edges to its parent's edges: the recorded margins are re-applied
// whenever the parent is resized.
namespace anchors {
enum Lock { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
// Records the control's present margins against its parent; locking a control again
// replaces its earlier record.
void lock(QWidget* control, int locks);
// The locks recorded for the control; 0 when none.
int locks(const QWidget* control);
} // namespace anchors
