/*
 * Decodes the fixed head and the texts behind it without keeping any state: the caller's offset
 * carries the position from one text to the next. Fetching a numbered text therefore walks through
 * the ones before it.
 */
#include "platform/resource/resource_header.h"

#include "platform/resource/byte_reader.h"

bool resReadHeader(const void* data, std::size_t size, ResourceHeader& out) {
    out = ResourceHeader{};
    if (!data || size < RESOURCE_HEADER_SIZE) return false;
    platform::ByteReader in(data, size);
    out.top = in.i16();
    out.bottom = in.i16();
    out.left = in.i16();
    out.right = in.i16();
    out.ownClass = in.i16();
    out.fixed = in.i16();
    out.id = in.i16();
    out.group = in.i16();
    out.style = in.i16();
    out.kind = in.i16();
    out.nextId = in.i16();
    out.nextKind = in.i16();
    out.minimised = in.i16();
    return in.ok();
}

bool resReadText(const void* data, std::size_t size, std::size_t& offset, std::string& out) {
    out.clear();
    if (!data || offset >= size) {
        offset = size;
        return false;
    }
    const char* p = static_cast<const char*>(data);
    std::size_t end = offset;
    while (end < size && p[end] != '\0') ++end;
    out.assign(p + offset, end - offset);
    if (end == size) {
        offset = size;
        return false;
    }
    offset = end + 1;
    return true;
}

std::string resHeaderText(const void* data, std::size_t size, int index) {
    if (!data || size < RESOURCE_HEADER_SIZE || index < 0) return {};
    std::size_t offset = RESOURCE_HEADER_SIZE;
    std::string text;
    for (int i = 0; i <= index; ++i) {
        // A text without its NUL counts only if it is the one asked for. With "ab", NUL, "cd"
        // after the head, index 1 gives "cd", while index 2 stops at i = 1 and gives an empty
        // string.
        if (!resReadText(data, size, offset, text)) return i == index ? text : std::string();
    }
    return text;
}
