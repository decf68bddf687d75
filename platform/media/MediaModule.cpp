// The sound module's entry: the program loads this module on first use of its sound and asks it
// for its services here. Only this function is exported (see media.map).

#include "platform/media/MediaServices.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) quellor::IMediaServices*
quellor_media_services(const char* build)
{
    if (!build || std::strcmp(build, QUELLOR_MEDIA_BUILD) != 0)
        return nullptr;
    return new quellor::MediaServices();
}
