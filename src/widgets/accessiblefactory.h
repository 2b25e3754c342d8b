#pragma once

// The accessible interfaces of the widgets in this folder: the label menu bar
// and its labels as a menu bar of menu items, the window that holds the bar,
// the picture buttons, and the uniform list as a list with an item per row.
// Qt makes an object's interface the first time it is asked for and keeps it,
// so each of these widgets installs the factory (once) in its constructor.
// Qt's bridge to the desktop's accessibility bus starts asking once the event
// loop runs, after the window is built.
namespace accessiblefactory {

void install();

} // namespace accessiblefactory
