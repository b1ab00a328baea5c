#pragma once
// SOWTALLY_SHADOW_MEMORY is defined where a sanitizer reserves shadow memory: such a build cannot
// run under an address-space limit, and its allocator ends the process instead of throwing
// std::bad_alloc, so tests that make memory run out are skipped there.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOWTALLY_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SOWTALLY_SHADOW_MEMORY 1
#endif
#endif
