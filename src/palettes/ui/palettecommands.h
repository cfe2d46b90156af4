#pragma once
// The main window's palette commands ("Edit palette ...", "New palette ...",
// "Change character ..."), registered with the main window's command
// registry. Call once at program start, before the main window is created.
void InstallPaletteCommands();
