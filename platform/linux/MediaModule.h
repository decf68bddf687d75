#pragma once

#include "platform/api/MediaServices.h"

#include <memory>
#include <string>
#include <vector>

namespace quellor {

// Where the sound module is looked for, in order: $QUELLOR_MEDIA_MODULE when it is set, then
// beside the executable (the build tree), then in the library folder of the installation the
// executable belongs to.
std::vector<std::string> MediaModuleCandidates(const std::string& executableFolder);

// Loads the sound module and returns its services. Where it cannot be loaded, says why on the
// standard error (and in `problem`, when given) and returns services that play nothing and
// leave the volume alone, so that everything else goes on working.
std::unique_ptr<IMediaServices> LoadMediaServices(std::string* problem = nullptr);

} // namespace quellor
