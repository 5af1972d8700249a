// The shell's screen texts in Johab, the code the library draws. Generated
// once from the UTF-8 in the comments (Python's 'johab' codec), so the shell
// needs no code table of its own.
#pragma once

namespace opral::texts {

// 장 고르기
inline constexpr char chapters[] = "\xB8w \x89\xA1\x9F"
                                   "a\x8B\xA1";
// 과 고르기
inline constexpr char lessons[] = "\x89\xC1 \x89\xA1\x9F"
                                  "a\x8B\xA1";
// 프로그램
inline constexpr char source[] = "\xCF"
                                 "a\x9D\xA1\x8B"
                                 "a\x9C\x91";
// 설명
inline constexpr char explain[] = "\xAC\xE9\xA1w";
// Enter: 고르기   Esc: 돌아가기
inline constexpr char menu_help[] = "Enter: \x89\xA1\x9F"
                                    "a\x8B\xA1   Esc: \x95\xA9\xB4"
                                    "a\x88"
                                    "a\x8B\xA1";
// Tab: 창 바꾸기  PgUp/PgDn: 쪽  Enter: 실행  Esc: 돌아가기
inline constexpr char pane_help[] =
    "Tab: \xC0w \xA4"
    "a\x8E\x81\x8B\xA1  PgUp/PgDn: \xBD\xA2  Enter: \xAF\xA9\xD0\x97  Esc: \x95\xA9\xB4"
    "a\x88"
    "a\x8B\xA1";
// 과목표 SUBMENU.DBF를 열 수 없습니다
inline constexpr char no_table[] = "\x89\xC1\xA1\xA2\xCE"
                                   "a SUBMENU.DBF\x9Fi \xB5i \xAE\x81 \xB4\xF4\xAFs\x93\xA1\x94"
                                   "a";
// (파일이 없습니다)
inline constexpr char no_file[] = "(\xCC"
                                  "a\xB7\xA9\xB7\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                  "a)";

} // namespace opral::texts
