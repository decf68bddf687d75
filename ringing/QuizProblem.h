#pragma once

#include <functional>
#include <string>

namespace quellor {

// One problem of the arithmetic quiz: its text (UTF-8) and the digit that answers it.
struct QuizProblem {
    std::string text;
    int answer = 0;
};

// Draws a problem of a level, 0 upwards, from `rand` (the runtime library's rand()), taking the
// numbers in a fixed order. Every answer is one digit, and the level decides the form:
//
//   0  b + (a - b)        1  (a + b) - b        2  (a * b) / b, a and b never 0
//   3  √(a * a)           4  b + c - (b + c - a)
//   5 and above, and any other value: a + b * c - b * c, or b * c - (b * c - a), by a coin
//
// The last number of level 4 and of the second form of 5 can be negative ("1 + 2 - -4").
QuizProblem MakeQuizProblem(int level, const std::function<int()>& rand);

} // namespace quellor
