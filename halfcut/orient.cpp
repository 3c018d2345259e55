#include "orient.h"
int ccw(double, double, double, double, double, double) { return 0; }
double extended_sum(double a, double b) { return a + b; }
