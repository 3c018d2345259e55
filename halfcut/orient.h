#pragma once
// placeholder: replaced by the orientation module
int ccw(double x0, double y0, double x1, double y1, double x2, double y2);
double extended_sum(double a, double b);
