// The settings-file reader: any bytes parse; what is read back survives a write and a re-read.
#include "app/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    auto ini = divuza::app::IniFile::parse(in);
    ini.set("宝宝信息", "姓氏", "李");
    const auto again = divuza::app::IniFile::parse(ini.serialize());
    if (again.value("宝宝信息", "姓氏") != "李")
        std::abort();
    return 0;
}
