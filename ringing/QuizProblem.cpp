/*
 * Builds one quiz problem for a level from a random source, pairing text formatted with snprintf
 * with its one-digit answer.
 */
#include "ringing/QuizProblem.h"

#include <cstdio>

namespace quellor {

namespace {

template <class... Args> std::string Format(const char* format, Args... args)
{
    // snprintf truncates and terminates anything longer than the buffer.
    char text[96];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

} // namespace

QuizProblem MakeQuizProblem(int level, const std::function<int()>& rand)
{
    // rand() gives 0 to RAND_MAX; a source that gave a negative number would make a negative
    // remainder and, in level 0, a divisor of 0, so such numbers are folded back.
    auto draw = [&rand] {
        int n = rand();
        // ~n maps -1 to 0 and INT_MIN to INT_MAX, so every draw is 0 or more.
        return n < 0 ? ~n : n;
    };
    QuizProblem problem;
    switch (level) {
    case 0: {
        int a = draw() % 10;
        // b lies in 0 to a, so a - b is never negative: a = 7, b = 3 gives "3 + 4", answer 7.
        int b = draw() % (a + 1);
        problem = {Format("%d + %d", b, a - b), a};
        break;
    }
    case 1: {
        int a = draw() % 10;
        int b = draw() % 100;
        problem = {Format("%d - %d", a + b, b), a};
        break;
    }
    case 2: {
        int a = draw() % 9 + 1;
        int b = draw() % 50 + 1;
        // b starts at 1, so the division is exact: a = 6, b = 12 gives "72 / 12".
        problem = {Format("%d / %d", a * b, b), a};
        break;
    }
    case 3: {
        int a = draw() % 10;
        problem = {Format("\u221A%d", a * a), a};
        break;
    }
    case 4: {
        int a = draw() % 10;
        int b = draw() % 100;
        int c = draw() % 100;
        // b = 1, c = 2, a = 7 gives "1 + 2 - -4".
        problem = {Format("%d + %d - %d", b, c, b + c - a), a};
        break;
    }
    default: {
        int s = draw() % 2;
        int a = draw() % 10;
        int b = draw() % 50;
        int c = draw() % 50;
        // An odd s picks the subtraction form: a = 3, b = 4, c = 5 gives "23 - 4 * 5".
        if (s % 2 != 0)
            problem = {Format("%d - %d * %d", a + b * c, b, c), a};
        else
            problem = {Format("%d * %d - %d", b, c, b * c - a), a};
        break;
    }
    }
    return problem;
}

} // namespace quellor
