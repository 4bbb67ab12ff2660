#include "numerology/pools.h"

namespace divuza::numerology {
namespace {
#include "numerology/pools.inc"
} // namespace

std::string_view characterPool(Pool pool) {
    switch (pool) {
    case Pool::Boys:
        return kBoysPool;
    case Pool::Girls:
        return kGirlsPool;
    case Pool::StarBoys:
        return kStarBoysPool;
    case Pool::StarGirls:
        return kStarGirlsPool;
    }
    return {};
}

} // namespace divuza::numerology
