#pragma once

// The accessible interfaces of the widgets in this folder: the label menu bar
// and its labels as a menu bar of menu items, the window that holds the bar,
// and the picture buttons. Qt makes an object's interface the first time it
// is asked for and keeps it, so each of these widgets installs the factory
// (once) before it can be asked.
namespace accessiblefactory {

void install();

} // namespace accessiblefactory
