// The refinement notation, turned into the executor's tables when
// compiled: a point is M01 (the mean of corners 0 and 1), T013 (of three),
// F0123 (of four) or C (the parent's stored centroid); a sub-element is
// tet[...], pyr[...], wedge[...] or hex[...] over canonical corner digits
// and point names, a list's running numbers ("12.") skipped. A name the
// point list does not hold, or a count that does not match, fails the build.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "work/mesh/refine/refine_templates.h"

namespace mrt {

namespace notation {

constexpr bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == ',' || c == ';'; }

// The next token of s from at on (a name, a bracket or a digit run).
constexpr std::string_view nextToken(std::string_view s, std::size_t& at) {
    while (at < s.size() && isSpace(s[at])) ++at;
    const std::size_t begin = at;
    if (at < s.size() && (s[at] == '[' || s[at] == ']' || s[at] == '{' || s[at] == '}' || s[at] == ':')) {
        ++at;
        return s.substr(begin, 1);
    }
    while (at < s.size() && !isSpace(s[at]) && s[at] != '[' && s[at] != ']' && s[at] != '{' && s[at] != '}' &&
           s[at] != ':')
        ++at;
    return s.substr(begin, at - begin);
}

constexpr PointSpec parsePoint(std::string_view name) {
    if (name == "C") return C;
    PointSpec p{0, {}};
    const std::size_t digits = name.size() - 1;
    if ((name[0] != 'M' || digits != 2) && (name[0] != 'T' || digits != 3) && (name[0] != 'F' || digits != 4))
        throw "not a point name";
    p.count = static_cast<std::uint8_t>(digits);
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = name[i + 1];
        if (c < '0' || c > '7') throw "not a corner digit";
        p.corners[i] = static_cast<std::uint8_t>(c - '0');
    }
    return p;
}

template <std::size_t P>
constexpr std::array<PointSpec, P> parsePoints(std::string_view s) {
    std::array<PointSpec, P> out{};
    std::size_t at = 0, n = 0;
    for (std::string_view t = nextToken(s, at); !t.empty(); t = nextToken(s, at)) {
        if (n == P) throw "more points than declared";
        out[n++] = parsePoint(t);
    }
    if (n != P) throw "fewer points than declared";
    return out;
}

constexpr std::uint8_t parseRef(std::string_view token, std::string_view points) {
    if (token.size() == 1 && token[0] >= '0' && token[0] <= '7') return static_cast<std::uint8_t>(token[0] - '0');
    std::size_t at = 0;
    int index = 0;
    for (std::string_view t = nextToken(points, at); !t.empty(); t = nextToken(points, at), ++index)
        if (t == token) return pt(index);
    throw "a node that is neither a corner nor a listed point";
}

// The sub-elements of s and then of more.
template <std::size_t S>
constexpr std::array<SubSpec, S> parseSubs(std::string_view s, std::string_view more, std::string_view points) {
    std::array<SubSpec, S> out{};
    std::size_t at = 0, n = 0;
    for (std::string_view t = nextToken(s, at);; t = nextToken(s, at)) {
        if (t.empty() && !more.empty()) {
            s = more, more = {}, at = 0;
            t = nextToken(s, at);
        }
        if (t.empty()) break;
        if (t.back() == '.') continue;  // a list's running number
        if (n == S) throw "more sub-elements than declared";
        SubSpec sub{};
        int want = 0;
        if (t == "tet") sub.kind = Kind::Tetrahedron, want = 4;
        else if (t == "pyr") sub.kind = Kind::Pyramid, want = 5;
        else if (t == "wedge") sub.kind = Kind::Wedge, want = 6;
        else if (t == "hex") sub.kind = Kind::Hexahedron, want = 8;
        else throw "not a sub-element kind";
        if (nextToken(s, at) != "[") throw "missing [";
        for (int k = 0; k < want; ++k) sub.refs[static_cast<std::size_t>(k)] = parseRef(nextToken(s, at), points);
        if (nextToken(s, at) != "]") throw "wrong node count";
        out[n++] = sub;
    }
    if (n != S) throw "fewer sub-elements than declared";
    return out;
}

template <std::size_t T>
constexpr std::array<std::uint8_t, T> parseCorners(std::string_view s) {
    std::array<std::uint8_t, T> out{};
    std::size_t at = 0, n = 0;
    for (std::string_view t = nextToken(s, at); !t.empty(); t = nextToken(s, at)) {
        if (n == T || t.size() != 1 || t[0] < '0' || t[0] > '7') throw "not a corner list";
        out[n++] = static_cast<std::uint8_t>(t[0] - '0');
    }
    if (n != T) throw "wrong corner count";
    return out;
}

}  // namespace notation

// One transition template of a parent kind: its points in hashing order,
// its own sub-elements in creation order, and (hexahedra) the corners of
// its tail calls.
template <Kind K, std::size_t P, std::size_t S, std::size_t T = 0>
struct Transition {
    std::array<PointSpec, P> points;
    std::array<SubSpec, S> subs;
    std::array<std::uint8_t, T> tail;
    constexpr Transition(std::string_view p, std::string_view s, std::string_view t = "")
        : Transition(p, s, {}, t) {}
    // The sub-elements in two runs: those of s, then those of more.
    constexpr Transition(std::string_view p, std::string_view s, std::string_view more, std::string_view t)
        : points(notation::parsePoints<P>(p)), subs(notation::parseSubs<S>(s, more, p)), tail(notation::parseCorners<T>(t)) {}
    constexpr TemplateSpec spec(const char* name) const { return TemplateSpec{name, K, points, subs, tail}; }
};

// What a classifier gives for one set of flagged corners (bit k: stored
// corner k): the case, and whether it hands over a rotation, and which (the
// first corners of the kind's slots).
struct CornerClass {
    std::int8_t caseValue;
    bool hasPermutation;
    std::array<std::uint8_t, 8> p;
};

using HexClass = CornerClass;

// A case's flagged sets, each with the rotation handed over for it.
struct CaseList {
    int caseValue;
    std::string_view entries;
};

// Enters each "{set}: p0 p1 ..." of entries into table under the given
// case (the rotation kept unless withPermutation is false), marking the set
// in listed; a set named twice, or a row that is no permutation, fails the
// build.
template <int N>
constexpr void enterSets(std::array<CornerClass, (1 << N)>& table, std::array<bool, (1 << N)>& listed, int caseValue,
                            bool withPermutation, std::string_view s) {
    std::size_t at = 0;
    for (std::string_view t = notation::nextToken(s, at); !t.empty(); t = notation::nextToken(s, at)) {
        if (t != "{") throw "an entry begins with its set";
        int mask = 0;
        for (t = notation::nextToken(s, at); t != "}"; t = notation::nextToken(s, at)) {
            if (t.size() != 1 || t[0] < '0' || t[0] >= '0' + N) throw "not a corner";
            mask |= 1 << (t[0] - '0');
        }
        if (notation::nextToken(s, at) != ":") throw "missing :";
        CornerClass c{static_cast<std::int8_t>(caseValue), withPermutation, {}};
        int seen = 0;
        for (int k = 0; k < N; ++k) {
            t = notation::nextToken(s, at);
            if (t.size() != 1 || t[0] < '0' || t[0] >= '0' + N) throw "not a slot";
            c.p[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(t[0] - '0');
            seen |= 1 << (t[0] - '0');
        }
        if (seen != (1 << N) - 1) throw "not a permutation";
        if (listed[static_cast<std::size_t>(mask)]) throw "a set listed twice";
        listed[static_cast<std::size_t>(mask)] = true;
        if (!withPermutation) c.p = {};
        table[static_cast<std::size_t>(mask)] = c;
    }
}

template <std::size_t P, std::size_t S, std::size_t T>
using HexTransition = Transition<Kind::Hexahedron, P, S, T>;

}  // namespace mrt
