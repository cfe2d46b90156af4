#pragma once
// The conversion probe's "grid" command: enlarged pixel art to one pixel per cell.
#include <QStringList>

// args: IN OUT.png [--auto] [--tx N --ty N --mx R --my R]. 0 with a picture
// written, 1 when no grid was found, 2 on bad arguments or input.
int RunGridProbe(const QStringList &args);
