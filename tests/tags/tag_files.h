// Tagged audio files for the tag tests, built from the generated fixtures by
// adding the tag bytes the way other programs write them (byte for byte:
// ID3v1 in CP932, ID3v1.1, ID3v2.3 in UTF-16, ID3v2.4 in UTF-8, APEv2).
#pragma once

#include <string>

namespace kova::tests {

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);
std::string fixture(const std::string& name);  // path in the fixture folder

// `text` is UTF-8; fields are converted to CP932 and cut to 30 bytes.
std::string id3v1(const std::string& title, const std::string& artist, const std::string& album = {},
                  const std::string& year = {}, const std::string& comment = {}, int genre = 255, int track = 0);
// A tag with TIT2, TPE1, TALB and COMM; version 3 writes UTF-16 with BOM,
// version 4 writes UTF-8.
std::string id3v2(int version, const std::string& title, const std::string& artist, const std::string& album);
// APEv2 with a footer: Title and Artist.
std::string apeTag(const std::string& title, const std::string& artist);
std::string toCp932(const std::string& utf8);

}  // namespace kova::tests
