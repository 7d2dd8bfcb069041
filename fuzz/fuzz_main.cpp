// The libFuzzer entry of one target program: CATNAP_FUZZ_FUNCTION names the target function (set per
// program by fuzz/CMakeLists.txt). A broken promise is printed and aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken =
        catnap_fuzz::CATNAP_FUZZ_FUNCTION(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
