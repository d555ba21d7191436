/*
 * Builds the paths around the extraction folder, creates that folder with owner-only access before
 * unpacking, and empties and removes it afterwards. folder_of and extraction_folder only work on
 * strings; prepare_extraction_folder and clean_up touch the file system. prepare_extraction_folder
 * must run before any file is written into the folder, and clean_up runs last.
 */
#include "stub/extraction_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/error.hpp"

namespace stub {

std::string AddTrailingSlash(std::string path) {
    // An empty path becomes "/", so extraction_folder("") gives "/Tarvenix_Temp"; "/tmp" and
    // "/tmp/" both give "/tmp/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string folder_of(const std::string& file_path) {
    const auto slash = file_path.rfind('/');
    // A bare file name such as "stub" lies in the current folder.
    if (slash == std::string::npos) return "./";
    return file_path.substr(0, slash + 1);
}

std::string temp_folder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
}

std::string extraction_folder(const std::string& temp) {
    return AddTrailingSlash(temp) + kExtractionFolderName;
}

void prepare_extraction_folder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return;
    // errno is saved before anything else can overwrite it.
    const int error = errno;
    if (error != EEXIST)
        throw rt::Error("Could not create the folder \"" + folder + "\": " + std::strerror(error) +
                        ".");
    struct stat st {};
    // lstat, not stat, so that a symbolic link in place of the folder is judged as the link itself
    // and fails S_ISDIR instead of passing as its target.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw rt::Error("The folder \"" + folder +
                        "\" is in the way: it is not a folder of your own. Remove it and start "
                        "the setup again.");
}

void clean_up(const std::string& folder) {
    // O_NOFOLLOW makes the open fail on a symbolic link, so nothing a link points to is emptied.
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd >= 0) {
        DIR* dir = ::fdopendir(dir_fd);
        if (dir == nullptr) {
            ::close(dir_fd);
        } else {
            // All names are read before any is unlinked, so that removing entries never changes
            // the listing that readdir is still walking.
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            // unlinkat without AT_REMOVEDIR removes files and links, never a folder.
            for (const auto& name : names) ::unlinkat(dir_fd, name.c_str(), 0);
            ::closedir(dir);
        }
    }
    ::rmdir(folder.c_str());
}

}  // namespace stub
