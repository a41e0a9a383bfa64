// The groups of benchmarks; each returns its section of the table.
#pragma once

#include "bench/report.h"

// Shares of a core, in percent, that hold on both windows: the viewer alone at any pointer
// position, and the viewer with its display server, with the ordinary and with the detailed
// frames.
constexpr double kViewerShareBudget = 3;
constexpr double kTogetherShareBudget = 6;
constexpr double kScaleTwoTogetherShareBudget = 12;

Section MeasureStartUp();
Section MeasurePauseAccuracy();
Section MeasureCpu();
Section MeasureMemory();
Section MeasureResponsiveness();
Section MeasureAgainstReferences();
Section MeasureWayland();
Section MeasureBlend();
Section MeasureScaleChange();
