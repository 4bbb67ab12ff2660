#include "tools/nowomen.h"
#include "app/files.h"


namespace divuza::tools {

std::string noWomenText() {
    return "关于女性不宜数理:\r\n"
           "姓名中的数理：21、23、26、28、29、33、39，是工作好、有官运、领导才能强的数理，对工作和事业有帮助，"
           "因此我们取名中常选用有这些数理的姓名，这是有一定道理的。\r\n"
           "　　旧时的姓名学认为，这几个数理刚强有力，主独立、权威与进取，而那个时代要求女子温顺持家，"
           "以为女性得了这样的数理，会过于要强，不利于家庭和婚姻，于是称之为“女性不宜”。这种说法产生于"
           "男主外、女主内的社会，反映的是当时对女性角色的限定，而不是数理本身的好坏。\r\n"
           "　　今天的社会已经大不相同。女性和男性一样接受教育、参加工作，担任管理者、学者、工程师、"
           "医生和创业者的女性比比皆是。独立、自信、有担当、有领导才能，对女性同样是宝贵的品质，"
           "这些数理所代表的事业运与进取心，对女性的学习和工作也同样有帮助。\r\n"
           "　　因此，我们认为这些数理对女性同样适用，给女孩取名时不必刻意回避。家庭的幸福在于彼此尊重与"
           "理解，而不在于一方是否足够柔弱。姓名数理只供参考，更重要的是名字的音、形、义是否美好，以及"
           "孩子今后的品德修养和自身努力。\r\n";
}

std::filesystem::path writeNoWomenPage(const std::filesystem::path &dataFolder) {
    const auto file = dataFolder / "nowomen.htm";
    const std::string text = noWomenText();
    return app::writeFileBytes(file, text) ? file : std::filesystem::path();
}

} // namespace divuza::tools
