// One-pass numbering of the aliases of a class of names.
#include "int21/dos_alias_pass.h"

#include <unordered_map>
#include <unordered_set>

namespace platform::dos {

namespace {

constexpr int kLengths = 6;  // N of one to six digits
constexpr uint32_t kFirstOfLength[kLengths + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The numbers of one prefix.
struct Taken {
  std::unordered_set<uint32_t> numbers;
  uint32_t lowest[kLengths];  // per length of N: no lower one of that length is free
  Taken() {
    for (int d = 0; d < kLengths; ++d) lowest[d] = kFirstOfLength[d];
  }
  // The smallest free number of length d, taken; 0 when there is none.
  uint32_t take(int d) {
    uint32_t& n = lowest[d];
    while (n < kFirstOfLength[d + 1] && numbers.count(n)) ++n;
    if (n >= kFirstOfLength[d + 1]) return 0;
    numbers.insert(n);
    return n++;
  }
};

}  // namespace

std::string alias_class_of(const std::string& base_or_prefix, const std::string& ext) {
  std::string first = alias_prefix(base_or_prefix, kMaxAliasNumber);  // the basis cut to one byte
  return first + ext;
}

std::vector<uint32_t> number_aliases(const std::vector<AliasStem>& stems, const std::vector<AliasClaim>& claimed) {
  std::unordered_map<std::string, Taken> by_prefix;
  for (const AliasClaim& c : claimed) by_prefix[c.prefix].numbers.insert(c.n);
  std::vector<uint32_t> numbers(stems.size(), 0);
  for (size_t i = 0; i < stems.size(); ++i) {
    for (int d = 0; d < kLengths && numbers[i] == 0; ++d) {
      numbers[i] = by_prefix[alias_prefix(stems[i].base, kFirstOfLength[d])].take(d);
    }
  }
  return numbers;
}

}  // namespace platform::dos
