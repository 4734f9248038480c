// Custom resources: integer and float lists, the 26-byte record head and
// typed fields.
#include "compile_internal.h"

namespace rescomp::detail {

void Unit::intList(ByteWriter& w, int bytes, bool isSigned, const char* what) {
    std::int64_t lo = isSigned ? -(std::int64_t{1} << (8 * bytes - 1)) : 0;
    std::int64_t hi = isSigned ? (std::int64_t{1} << (8 * bytes - 1)) - 1 : (std::int64_t{1} << (8 * bytes)) - 1;
    do {
        std::uint64_t v = static_cast<std::uint64_t>(integer(lo, hi, what));
        if (bytes == 1) w.u8(v);
        else if (bytes == 2) w.u16(v);
        else w.u32(v);
    } while (accept(","));
}

void Unit::floatList(ByteWriter& w, bool single) {
    do {
        Token at = peek();
        double v = expression().asDouble();
        if (!std::isfinite(v) || (single && std::fabs(v) > std::numeric_limits<float>::max()))
            error(at, std::string("value out of range for ") + (single ? "float32" : "float64"));
        if (single)
            w.f32(v);
        else
            w.f64(v);
    } while (accept(","));
}

int Unit::headerField(const std::string& name) {
    static const char* const kNames[13] = {"TOP",   "BOTTOM", "LEFT",  "RIGHT",  "OWNCLASS", "FIXED",    "ID",
                                           "GROUP", "STYLE",  "KIND",  "NEXTID", "NEXTKIND", "MINIMISED"};
    for (int i = 0; i < 13; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

void Unit::header(ByteWriter& w) {
    std::int64_t v[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
    if (accept("{")) {
        bool given[13] = {};
        while (!accept("}")) {
            Token f = next();
            int i = f.kind == Tok::Ident ? headerField(upper(f.text)) : -1;
            if (i < 0) error(f, "unknown header field " + describe(f));
            if (given[i]) error(f, "header field '" + f.text + "' given twice");
            given[i] = true;
            expect("=", "after the header field's name");
            v[i] = integer(-32768, 32767, "header value");
            accept(",");
        }
    } else {
        for (int i = 0; i < 13; ++i) {
            if (i > 0) {
                Token t = peek();
                if (!isPunct(t, ",")) error(t, "header needs 13 values, found " + std::to_string(i));
                next();
            }
            v[i] = integer(-32768, 32767, "header value");
        }
    }
    for (std::int64_t x : v) w.u16(static_cast<std::uint64_t>(x));
}

void Unit::fields(ByteWriter& w) {
    expect("{", "to open the resource's fields");
    for (;;) {
        Token t = next();
        if (isPunct(t, "}")) return;
        if (t.kind == Tok::End) error(t, "missing '}' at the end of the resource");
        std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
        if (kw == "INT8") intList(w, 1, true, "int8 value");
        else if (kw == "INT16") intList(w, 2, true, "int16 value");
        else if (kw == "INT32") intList(w, 4, true, "int32 value");
        else if (kw == "UINT8") intList(w, 1, false, "uint8 value");
        else if (kw == "UINT16") intList(w, 2, false, "uint16 value");
        else if (kw == "UINT32") intList(w, 4, false, "uint32 value");
        else if (kw == "FLOAT32") floatList(w, true);
        else if (kw == "FLOAT64") floatList(w, false);
        else if (kw == "HEADER") header(w);
        else if (kw == "TEXT") {
            do {
                Token at = peek();
                std::string s = string("the text");
                if (s.find('\0') != std::string::npos) error(at, "a text cannot hold a NUL byte; use bytes");
                w.text(s);
            } while (accept(","));
        } else if (kw == "BYTES") {
            expandMacros();
            if (peek().kind == Tok::String)
                w.raw(string("the bytes"));
            else
                do
                    w.u8(static_cast<std::uint64_t>(integer(-128, 255, "byte")));
                while (accept(","));
        } else {
            error(t, "unknown field type " + describe(t));
        }
    }
}

}  // namespace rescomp::detail
