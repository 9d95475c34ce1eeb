#pragma once

#include <cstddef>
#include <cstdint>

// Each check takes one input from libFuzzer and aborts, with a message on
// stderr, when a property of the editor does not hold for it.
namespace morvella::fuzz {

void reader(const uint8_t *data, size_t size);
void roundTrip(const uint8_t *data, size_t size);
void numberForms(const uint8_t *data, size_t size);
void textureDictionary(const uint8_t *data, size_t size);
void particleLife(const uint8_t *data, size_t size);

// Reports a broken property; libFuzzer then keeps the input as a crash file.
[[noreturn]] void fail(const char *what);

inline void check(bool holds, const char *what)
{
    if (!holds)
        fail(what);
}

} // namespace morvella::fuzz
