#pragma once
// Room for the sample buffers of a whole recording (tens of megabytes). On virtual machines a
// page touched for the first time can cost tens of microseconds, so that filling a fresh buffer
// of a minute of audio in 4 KiB pages takes longer than analysing it; backed by 2 MiB pages it
// takes 512 times fewer faults. Other systems only reserve the room.
#include <cstddef>
#include <vector>

namespace rt::signal {

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) by huge pages when
// they are first touched. A hint: it changes no value and may be ignored.
void advise_huge_pages(void* data, std::size_t bytes);

// v.reserve(n) with the reserved room advised as above: call it before filling v.
template <class T>
void reserve_large(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    advise_huge_pages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace rt::signal
