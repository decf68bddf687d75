// The sound module's entry: the program loads this module on first use of its sound and asks it
// for its services here. Only this function is exported (see media.map).

#include "platform/media/MediaServices.h"

extern "C" __attribute__((visibility("default"))) quellor::IMediaServices* quellor_media_services()
{
    return new quellor::MediaServices();
}
