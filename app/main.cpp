#include "app/CommandLine.h"
#include "platform/DeviceFactory.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return quellor::RunCommandLine(args, quellor::CreateDevice, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "quellor: internal error: " << e.what() << '\n';
        return 70;
    }
}
