#pragma once

class QItemSelectionModel;

// The list's selection as the window's handlers know it: one entry, current
// and highlighted, given by its row, or none (-1).
namespace listselection {

int selected(const QItemSelectionModel &selection);
// Selects the entry; a row that names no entry (-1 among them) selects nothing.
void select(QItemSelectionModel &selection, int row);

} // namespace listselection
