// Writes the package disk: mkdisk PACKAGE_FILES_DIR DISK_DIR
#include "host/package.h"
#include "host/programs.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkdisk PACKAGE_FILES_DIR DISK_DIR\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(argv[2], ec);
    const std::string err = host::write_package_disk(argv[2], argv[1], host::builtin_programs());
    if (!err.empty()) {
        std::cerr << "mkdisk: " << err << "\n";
        return 1;
    }
    return 0;
}
