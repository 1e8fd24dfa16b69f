#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The list's sort is an exchange sort: for i from 0 to n-1 and j from i+1 to n-1 the elements at
// i and j are swapped when key[i] < key[j] (direction 0), or when key[i] >= key[j]
// (direction 1), so direction 0 orders keys from largest to smallest and direction 1 from
// smallest to largest. How equal keys end up depends on the whole sequence, and users see that
// order, so it is reproduced exactly.
//
// Returns the arrangement the sort gives, as indices into keys. Sequences whose keys are all
// distinct or all equal take a short way with the same result.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::int64_t>& keys, int direction);

// The plain quadratic form, for checking the short ways.
std::vector<std::size_t> ExchangeSortOrderLiteral(std::vector<std::int64_t> keys, int direction);
