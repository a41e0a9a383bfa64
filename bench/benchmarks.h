// The groups of benchmarks; each returns its section of the table.
#pragma once

#include "bench/report.h"

Section MeasureStartUp();
Section MeasurePauseAccuracy();
Section MeasureCpu();
Section MeasureMemory();
Section MeasureResponsiveness();
Section MeasureAgainstReferences();
Section MeasureWayland();
Section MeasureBlend();
Section MeasureScaleChange();
