#include "platform/kvio/kvio_log.h"

#include <cstdio>

namespace platform {

namespace {
KvioLogHook& hook() {
    static KvioLogHook h;
    return h;
}
} // namespace

void kvio_log(const std::string& line) {
    if (hook())
        hook()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void kvio_set_log_hook(KvioLogHook h) {
    hook() = std::move(h);
}

} // namespace platform
