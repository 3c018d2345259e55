#pragma once

// The smallest box around some points.
struct picture_bounds {
    bool any     = false; // some point is in it
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

// Widens b to hold (x, y), which is finite.
void include_point(picture_bounds* b, double x, double y);

// Widens b to hold the box c.
void include_bounds(picture_bounds* b, const picture_bounds& c);
