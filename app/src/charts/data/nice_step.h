#pragma once

// The step of a value axis: the smallest of 1, 2, 5 or 10 times a power of ten that is at
// least x. Every chart's axis takes its step from here. 1 for x not finite or not positive.
double niceStep(double x);
