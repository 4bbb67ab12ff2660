#include "app/embedded_assets.h"

extern "C" const char divuza_packed_db_begin[];
extern "C" const char divuza_packed_db_end[];

namespace divuza::app {

std::string_view packedDatabase() {
    return {divuza_packed_db_begin, static_cast<size_t>(divuza_packed_db_end - divuza_packed_db_begin)};
}

} // namespace divuza::app
