#pragma once
// Return and Enter reach a window's default button from every control that
// leaves them unused, whichever platform theme the desktop sets.

// Some platform themes (GTK's, set on many GNOME desktops) count Return and
// Enter among the keys that press a button. A group box then takes them as a
// press on its title check box, even a box without one, when they come up
// from a control inside it (a list, a text field, a spin box), so the dialog
// never sees them and its default button does nothing. Installed once on the
// application, this lets such keys go on past every group box to the window;
// a group box that has the focus itself still gets them.
void InstallReturnKeyPassage();
