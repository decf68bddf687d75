/*
 * Runs the program and turns any escaping standard exception into a message and exit code 70.
 */
#include "app/ProgramEntry.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        return quellor::QuellorMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quellor: internal error: " << e.what() << '\n';
        return 70;
    }
}
