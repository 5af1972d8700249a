// A host directory tree for a test, removed again at the end: the drives of
// the emulated PC are built over such trees.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/xattr.h>

namespace testing_support {

class Tree {
  public:
    Tree() {
        std::string t = (std::filesystem::temp_directory_path() / "mirtel-XXXXXX").string();
        root_ = ::mkdtemp(t.data());
    }
    ~Tree() {
        std::error_code ec;
        // Read-only files and directories must not keep the tree alive.
        for (auto& e : std::filesystem::recursive_directory_iterator(root_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& rel) const { return root_ + "/" + rel; }

    Tree& dir(const std::string& rel) {
        std::filesystem::create_directories(path(rel));
        return *this;
    }
    Tree& file(const std::string& rel, const std::string& content = "") {
        const auto p = std::filesystem::path(path(rel));
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return *this;
    }
    Tree& dosattrib(const std::string& rel, const std::string& value) {
        ::setxattr(path(rel).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0);
        return *this;
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(path(rel)); }
    std::string read(const std::string& rel) const {
        std::ifstream f(path(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // The bytes of a host file (a fixture from the source tree).
    static std::string from(const std::string& host_path) {
        std::ifstream f(host_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

  private:
    std::string root_;
};

} // namespace testing_support
