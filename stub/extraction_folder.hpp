#pragma once
// The folder the package is unpacked into, and the path helpers around it.
#include <string>

namespace stub {

// The name of the extraction folder under the user's temporary folder.
inline constexpr const char* kExtractionFolderName = "Tarvenix_Temp";

// Returns `path` with a "/" appended unless it already ends in one.
std::string AddTrailingSlash(std::string path);

// The folder of a file, with a trailing "/" ("/opt/x/stub" gives "/opt/x/").
std::string folder_of(const std::string& file_path);

// The user's temporary folder: TMPDIR when it is set and not empty, else /tmp.
std::string temp_folder();

// The extraction folder under `temp`: `temp` with a trailing "/" and "Tarvenix_Temp".
std::string extraction_folder(const std::string& temp);

// Creates the extraction folder with mode 0700. When it is there already it must be a real
// folder (not a symbolic link) that belongs to the user; otherwise throws rt::Error, because
// the folder lies in a temporary folder that other users can write to.
void prepare_extraction_folder(const std::string& folder);

// Deletes every entry of the folder that can be deleted (files, links themselves, never what
// a link points to), then removes the folder. Failures are ignored: what cannot be deleted
// stays.
void clean_up(const std::string& folder);

}  // namespace stub
