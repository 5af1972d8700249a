// mirtel: boots the emulated PC and runs the package on it.
#include "host/mirtel.h"
#include "host/options.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    const auto parsed = host::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "mirtel: " << parsed.error << "\n\n" << host::usage();
        return 2;
    }
    try {
        const int rc = host::run(parsed.options, argv[0], std::cout, std::cerr);
        if (!std::cout.flush()) { // what was printed did not all arrive
            std::cerr << "mirtel: cannot write the standard output\n";
            return rc ? rc : 1;
        }
        return rc;
    } catch (const std::exception& e) { // the front end is put back on the way out
        std::cerr << "mirtel: " << e.what() << "\n";
        return 2;
    }
}
