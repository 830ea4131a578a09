// One libFuzzer program per fuzz target; the target is chosen when building
// (KTX_FUZZ_TARGET). A broken promise or an escaping error ends the run as a
// crash, so libFuzzer keeps the input that caused it.
#include "fuzz_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const fuzz::Target& target()
{
    static const fuzz::Target* const t = fuzz::findTarget(QStringLiteral(KTX_FUZZ_TARGET));
    if (!t)
        std::abort();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        target().check(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const fuzz::Failure& failure) {
        std::fprintf(stderr, "broken promise in %s: %s\n", KTX_FUZZ_TARGET, failure.what());
        std::abort();
    }
    return 0;
}
