#pragma once
// The versions file that tells which release of each program is current, apart from any
// network: its entries, and the version numbers compared.
#include <string>
#include <string_view>

namespace versions {

// This program's version: in the settings header, the line server's greeting and the about
// box, and compared with the versions file's entry.
inline constexpr char kProgramVersion[] = "2.5.4";
inline constexpr char kProgramKey[] = "unifreq";
inline constexpr char kServerPath[] = "/index_fichiers/versions.txt";
inline constexpr char kLocalFile[] = "versions.txt";

// The version listed for key: the rest of the first line whose text up to its first "=" is
// key (an "=" first on a line makes no entry). Empty when the file has fewer than three
// bytes, holds a "<" in them (a server's error page), or lists no such key.
std::string LatestVersion(std::string_view file, std::string_view key);

// Up to three parts separated by ".", each counting by its first character only: "2.5.4" is
// 254, "2.10.0" is 210, "3" is 300. A character that is not a digit ends the count.
int VersionToInt(std::string_view text);

// An empty listed version counts 0 and is never newer.
inline bool IsNewer(std::string_view listed, std::string_view own) { return VersionToInt(own) < VersionToInt(listed); }

} // namespace versions
