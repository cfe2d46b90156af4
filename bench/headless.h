#pragma once
// Benchmarks and probes run on build servers without a display: unless the
// caller chose a Qt platform, they draw offscreen. Call before the
// application object is made.
#include <QtGlobal>

inline void DrawOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
