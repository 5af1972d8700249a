#include "programs/install/autoexec.h"

namespace installer {

namespace {
constexpr char ctrl_z = 0x1A;

bool ends_command_word(char c) {
    return c == ' ' || c == '\t' || c == '=' || c == ';' || c == ',' || c == '\r' || c == '\n';
}
} // namespace

bool is_path_line(std::string_view line) {
    const std::string_view word = line.substr(0, 4);
    if (word != "PATH" && word != "path") return false;
    return line.size() == 4 || ends_command_word(line[4]);
}

PathEdit extend_path(std::string_view file) {
    PathEdit e;
    const std::size_t text_end = std::min(file.find(ctrl_z), file.size());
    std::size_t at = 0;
    while (at < text_end) {
        const std::size_t lf = file.find('\n', at);
        const std::size_t end = lf < text_end ? lf + 1 : text_end;
        std::string_view line = file.substr(at, end - at);
        at = end;
        if (!e.path_line.empty() || !is_path_line(line)) {
            e.batch += line;
            continue;
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                                 line.back() == '\t'))
            line.remove_suffix(1);
        e.path_line = std::string(line) + std::string(path_tail) + "\r\n";
        e.batch += e.path_line;
    }
    e.batch += file.substr(text_end);
    return e;
}

} // namespace installer
