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
// 오류
inline constexpr char error[] = "\xB5\xA1\x9F"
                                "A";
// 현재 디렉토리에도 C:\MIRTEL에도 없습니다
inline constexpr char table_nowhere[] = "\xD1"
                                        "e\xB8\x81 \x97\xA1\x9D"
                                        "B\xC9\xA1\x9F\xA1\xB5"
                                        "A\x95\xA1 C:\\MIRTEL\xB5"
                                        "A\x95\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                        "a";
// 파일을 읽을 수 없습니다
inline constexpr char table_unread[] =
    "\xCC"
    "a\xB7\xA9\xB7i \xB7\xAA\xB7i \xAE\x81 \xB4\xF4\xAFs\x93\xA1\x94"
    "a";
// dBASE 표가 아닙니다
inline constexpr char table_not_dbf[] = "dBASE \xCE"
                                        "a\x88"
                                        "a \xB4"
                                        "a\x93\xB3\x93\xA1\x94"
                                        "a";
// 필드 정의가 손상되었습니다
inline constexpr char table_bad_fields[] = "\xCF\xA9\x97"
                                           "a \xB8\xF7\xB7\x81\x88"
                                           "a \xAD\xA5\xACw\x96"
                                           "A\xB4\xF6\xAFs\x93\xA1\x94"
                                           "a";
// 파일이 잘렸습니다 (헤더가 말하는 것보다 짧습니다)
inline constexpr char table_cut[] = "\xCC"
                                    "a\xB7\xA9\xB7\xA1 \xB8i\x9Dv\xAFs\x93\xA1\x94"
                                    "a (\xD1"
                                    "A\x94\xE1\x88"
                                    "a \xA0i\xD0"
                                    "a\x93"
                                    "e \x88\xF5\xA5\xA1\x94"
                                    "a \xBCl\xAFs\x93\xA1\x94"
                                    "a)";
// 필드가 없습니다:
inline constexpr char table_no_field[] = "\xCF\xA9\x97"
                                         "a\x88"
                                         "a \xB4\xF4\xAFs\x93\xA1\x94"
                                         "a:";
// 과목이 하나도 없습니다
inline constexpr char table_empty[] = "\x89\xC1\xA1\xA2\xB7\xA1 \xD0"
                                      "a\x90"
                                      "a\x95\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                      "a";
// 아무 키나 누르면 끝납니다
inline constexpr char key_to_end[] = "\xB4"
                                     "a\xA2\x81 \xC7\xA1\x90"
                                     "a \x92\x81\x9F"
                                     "a\xA1"
                                     "e \x8F{\x90s\x93\xA1\x94"
                                     "a";
// 아무 키나 누르십시오
inline constexpr char key_to_go_on[] = "\xB4"
                                       "a\xA2\x81 \xC7\xA1\x90"
                                       "a \x92\x81\x9F"
                                       "a\xAF\xB3\xAF\xA1\xB5\xA1";
// 실행할 프로그램을 찾을 수 없습니다
inline constexpr char no_program[] = "\xAF\xA9\xD0\x97\xD0i \xCF"
                                     "a\x9D\xA1\x8B"
                                     "a\x9C\x91\xB7i \xC0x\xB7i \xAE\x81 \xB4\xF4\xAFs\x93\xA1\x94"
                                     "a";
// : 현재 디렉토리에도 C:\MIRTEL에도 없습니다
inline constexpr char program_nowhere[] = ": \xD1"
                                          "e\xB8\x81 \x97\xA1\x9D"
                                          "B\xC9\xA1\x9F\xA1\xB5"
                                          "A\x95\xA1 C:\\MIRTEL\xB5"
                                          "A\x95\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                          "a";
// 과목표에 프로그램 이름이 없습니다
inline constexpr char no_program_name[] =
    "\x89\xC1\xA1\xA2\xCE"
    "a\xB5"
    "A \xCF"
    "a\x9D\xA1\x8B"
    "a\x9C\x91 \xB7\xA1\x9Fq\xB7\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
    "a";
// : 파일이 없습니다
inline constexpr char file_missing[] = ": \xCC"
                                       "a\xB7\xA9\xB7\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                       "a";
// : 파일을 읽을 수 없습니다
inline constexpr char file_unread[] =
    ": \xCC"
    "a\xB7\xA9\xB7i \xB7\xAA\xB7i \xAE\x81 \xB4\xF4\xAFs\x93\xA1\x94"
    "a";
// (과목표에 파일 이름이 없습니다)
inline constexpr char no_file_name[] = "(\x89\xC1\xA1\xA2\xCE"
                                       "a\xB5"
                                       "A \xCC"
                                       "a\xB7\xA9 \xB7\xA1\x9Fq\xB7\xA1 \xB4\xF4\xAFs\x93\xA1\x94"
                                       "a)";
// (파일이 너무 길어 여기서 끊었습니다: 처음
inline constexpr char cut_note[] = "(\xCC"
                                   "a\xB7\xA9\xB7\xA1 \x90\xE1\xA2\x81 \x8B\xA9\xB4\xE1 \xB5"
                                   "a\x8B\xA1\xAC\xE1 \x8Fg\xB4\xF6\xAFs\x93\xA1\x94"
                                   "a: \xC0\xE1\xB7q";
// 바이트)
inline constexpr char cut_unit[] = "\xA4"
                                   "a\xB7\xA1\xCB"
                                   "a)";

} // namespace opral::texts
