// Compile-time Shift-JIS (CP932) text literals.
//
// Sources are UTF-8; every text the system shows or writes is CP932 bytes.
// "メニュー"_sj is a NUL-terminated CP932 byte string produced by the
// compiler: the conversion runs in a consteval function over the table that
// the build generates from the host's iconv, so it works the same under GCC
// and Clang. A character without a CP932 form stops the compilation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "cp932_table.h"

namespace sjis {

namespace detail {

// Decodes one UTF-8 sequence at s[i]; advances i.
constexpr uint32_t next_codepoint(const char* s, std::size_t& i) {
  auto b = [&](std::size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
  uint32_t c = b(i);
  if (c < 0x80) { i += 1; return c; }
  if ((c & 0xE0) == 0xC0) { uint32_t r = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F); i += 2; return r; }
  if ((c & 0xF0) == 0xE0) {
    uint32_t r = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    i += 3;
    return r;
  }
  uint32_t r = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
  i += 4;
  return r;
}

// CP932 code of a codepoint: 0x00-0xFF for one byte, lead<<8|trail for two.
constexpr uint32_t cp932_of(uint32_t cp) {
  if (cp < 0x80) return cp;
  if (cp >= 0xFF61 && cp <= 0xFF9F) return cp - 0xFF61 + 0xA1;
  std::size_t lo = 0;
  std::size_t hi = sizeof table::kUnicodeToCp932 / sizeof table::kUnicodeToCp932[0];
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (table::kUnicodeToCp932[mid].from < cp) lo = mid + 1; else hi = mid;
  }
  if (lo == sizeof table::kUnicodeToCp932 / sizeof table::kUnicodeToCp932[0] ||
      table::kUnicodeToCp932[lo].from != cp) {
    throw "character without a CP932 form in a text literal";
  }
  return table::kUnicodeToCp932[lo].to;
}

// The UTF-8 bytes of a literal, NUL-terminated.
template <char... Cs>
inline constexpr char kUtf8[] = {Cs..., 0};

constexpr std::size_t encoded_length(const char* s, std::size_t n) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < n;) out += cp932_of(next_codepoint(s, i)) > 0xFF ? 2 : 1;
  return out;
}

template <std::size_t M>
struct Bytes {
  char bytes[M + 1];
};

template <char... Cs>
consteval auto encode() {
  constexpr std::size_t n = sizeof...(Cs);
  Bytes<encoded_length(kUtf8<Cs...>, n)> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i < n;) {
    uint32_t code = cp932_of(next_codepoint(kUtf8<Cs...>, i));
    if (code > 0xFF) out.bytes[o++] = static_cast<char>(code >> 8);
    out.bytes[o++] = static_cast<char>(code & 0xFF);
  }
  out.bytes[o] = 0;
  return out;
}

template <char... Cs>
inline constexpr auto kEncoded = encode<Cs...>();

}  // namespace detail

// "表"_sj: the CP932 bytes of the UTF-8 literal, NUL-terminated, static.
//
// The literal's bytes come in as a pack of chars (the form of literal
// operator template that both GCC and Clang take), not as one object of
// class type: Clang 14 crashes whenever it prints a literal of that other
// form, which it does for the call stack of a constant evaluation that
// gives up, as in "a" + std::string("…"_sj) or such a literal passed to a
// const std::string& in an aggregate's initializer.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename C, C... Cs>
consteval const char* operator""_sj() {
  static_assert(std::is_same_v<C, char>, "_sj takes plain string literals");
  return detail::kEncoded<Cs...>.bytes;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace sjis

using sjis::operator""_sj;
