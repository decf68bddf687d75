#pragma once

namespace quellor {

// The whole program: the command-line tools for options ("--status", ...), else the start with
// the platform's command line (empty, "reinit" or an alarm's key name). Returns the exit code.
int QuellorMain(int argc, char** argv);

} // namespace quellor
