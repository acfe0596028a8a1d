// libFuzzer's entry point for one target, chosen when the program is built.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return tg::fuzz::TG_FUZZ_TARGET(data, size);
}
