#pragma once
#include <cstddef>
#include <cstdio>

// Writes bytes[0, n) to to as XML character data: &, < and > as entities,
// and " as well when quotes is set (for a reader that takes the text for an
// attribute's). Every other byte is written as it stands. Does not allocate.
void put_xml_text(std::FILE* to, const char* bytes, std::size_t n, bool quotes);
