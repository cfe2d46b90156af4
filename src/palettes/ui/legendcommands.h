#pragma once
// The main window's legend export commands (CSV, HTML and spreadsheet),
// registered with the main window's command registry.
void InstallLegendCommands();
