#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/PixelBytes.h"

namespace engine {

// Texture files may come wrapped: the zlib "CCZ!" container, gzip, or plain.
enum class ContainerKind { Plain, Ccz, Gzip };

ContainerKind detectContainer(const uint8_t* data, size_t size);

// Unwraps a container into out (a plain file is copied), every byte of it written. False,
// with a reason in error, when the wrapper is truncated, corrupt, encrypted or claims an
// absurd size.
bool unpackContainer(const uint8_t* data, size_t size, PixelBytes& out, std::string& error);

// Wrapping, for the asset generator and tests.
bool packCcz(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
bool packGzip(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

} // namespace engine
