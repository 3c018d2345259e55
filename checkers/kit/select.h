#pragma once
#include <cstddef>
#include <utility>
#include <vector>

// The values at ranks r and r + 1 (from 0) of t, exactly those that sorting t
// would put there; r + 1 < t.size() and no value is NaN. Reorders t and uses
// middle as scratch space. In time about one pass over t whatever the ranks,
// where std::nth_element makes several; the solver probes a direction with it.
std::pair<double, double> adjacent_ranks(std::vector<double>& t, std::size_t r,
                                         std::vector<double>& middle);
