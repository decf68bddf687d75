// The quiz's problems: the draws in their order, the texts, and answers of one digit.

#include "ringing/QuizProblem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace quellor {
namespace {

// Hands out the given numbers in order and counts what was taken.
struct Draws {
    std::vector<int> numbers;
    std::size_t taken = 0;
    int operator()() { return numbers.at(taken++); }
};

struct Case {
    int level;
    std::vector<int> draws;
    const char* text;
    int answer;
};

TEST(QuizProblem, EachLevelDrawsItsNumbersInOrderAndFormatsThem)
{
    const Case cases[] = {
        {0, {7, 3}, "3 + 4", 7},
        {0, {10, 5}, "0 + 0", 0}, // a = 0 leaves b no choice
        {1, {4, 157}, "61 - 57", 4},
        {2, {5, 9}, "60 / 10", 6},
        {2, {0, 49}, "50 / 50", 1}, // neither answer nor divisor is ever 0
        {3, {13}, "\u221A9", 3},
        {4, {7, 1, 2}, "1 + 2 - -4", 7}, // b + c below the answer
        {4, {2, 30, 45}, "30 + 45 - 73", 2},
        {5, {1, 3, 2, 4}, "11 - 2 * 4", 3}, // odd coin
        {5, {0, 3, 0, 7}, "0 * 7 - -3", 3}, // even coin, b * c below the answer
        {6, {2, 9, 10, 10}, "10 * 10 - 91", 9},
        {-1, {3, 0, 0, 0}, "0 - 0 * 0", 0}, // any other level takes the last form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Draws draws{c.draws};
        QuizProblem problem = MakeQuizProblem(c.level, std::ref(draws));
        EXPECT_EQ(problem.text, c.text);
        EXPECT_EQ(problem.answer, c.answer);
        EXPECT_EQ(draws.taken, c.draws.size());
    }
}

// Reads a problem the way its reader does (products and quotients first) and works it out.
long Evaluate(const std::string& text)
{
    if (text.rfind("\u221A", 0) == 0) {
        long square = std::stol(text.substr(std::string("\u221A").size()));
        long root = 0;
        while (root * root < square)
            ++root;
        return root * root == square ? root : -1000;
    }
    std::istringstream in(text);
    std::vector<long> terms;
    std::vector<char> signs;
    long value = 0;
    in >> value;
    terms.push_back(value);
    signs.push_back('+');
    std::string op;
    while (in >> op >> value) {
        if (op == "*")
            terms.back() *= value;
        else if (op == "/")
            terms.back() = value != 0 && terms.back() % value == 0 ? terms.back() / value : -1000;
        else {
            terms.push_back(value);
            signs.push_back(op[0]);
        }
    }
    long sum = 0;
    for (std::size_t i = 0; i < terms.size(); ++i)
        sum += signs[i] == '-' ? -terms[i] : terms[i];
    return sum;
}

TEST(QuizProblem, WithTheRuntimeGeneratorEveryProblemWorksOutToItsOneDigitAnswer)
{
    for (int level = 0; level <= 6; ++level) {
        for (unsigned seed = 0; seed < 2000; ++seed) {
            std::srand(seed * 7919u + static_cast<unsigned>(level));
            QuizProblem problem = MakeQuizProblem(level, [] { return std::rand(); });
            ASSERT_GE(problem.answer, 0) << problem.text;
            ASSERT_LE(problem.answer, 9) << problem.text;
            ASSERT_EQ(Evaluate(problem.text), problem.answer) << problem.text;
            if (level == 0) {
                std::istringstream in(problem.text);
                long b = 0, rest = 0;
                std::string plus;
                in >> b >> plus >> rest;
                EXPECT_TRUE(b >= 0 && rest >= 0 && b + rest <= 9) << problem.text;
            }
            if (level == 2) {
                EXPECT_NE(problem.answer, 0) << problem.text;
            }
        }
    }
}

TEST(QuizProblem, TheSameSeedDrawsTheSameProblem)
{
    std::srand(1700000000u);
    QuizProblem first = MakeQuizProblem(5, [] { return std::rand(); });
    std::srand(1700000000u);
    QuizProblem second = MakeQuizProblem(5, [] { return std::rand(); });
    EXPECT_EQ(first.text, second.text);
}

TEST(QuizProblem, ASourceOfNegativeNumbersCannotDivideByZero)
{
    Draws draws{{-1, -5}};
    QuizProblem problem = MakeQuizProblem(0, std::ref(draws));
    EXPECT_GE(problem.answer, 0);
    EXPECT_LE(problem.answer, 9);
}

} // namespace
} // namespace quellor
