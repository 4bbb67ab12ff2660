# divuza-cli char and score: the worked names, text and JSON output.
include(${CMAKE_CURRENT_LIST_DIR}/cmake/cli_test_setup.cmake)

expect_output("五格\t8,15,18,11,25\n" score 李明轩 --surname 李)
expect_output("三才\t金土金\t吉\n评分\t100\n" score 李明轩 --surname 李)
expect_output("评分\t93\n" score 张子涵)
expect_output("拼音\tzhāng zǐ hán\n" score 张子涵)
expect_output("评分\t86\n" score 欧阳娜娜 --surname 欧阳)
expect_output("评分\t83\n" score 李娜)
expect_output("拼音\tshàn míng\n" score 单明)
expect_output("\"grids\": [32, 27, 20, 25, 52]" score 欧阳娜娜 --surname 欧阳 --json)
expect_output("\"score\": null" score 李明轩明轩 --json)
expect_output("干\tgàn\t3\t11\t木\t幹\t一级\n" char 干)
expect_output("{\"char\": \"台\", \"pinyin\": \"tái\", \"strokes\": 5, \"kangxi\": 18, \"element\": \"火\", \"traditional\": \"臺\", \"规范字级\": \"一级\"}" char 台 --json)
