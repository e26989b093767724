// A host directory as DOS sees it: every entry with its DOS long name and
// its 8.3 short name, in the one order that every search shows, indexed so
// that a name is found without going through the whole directory.
//
// Order: names with a CP932 form first, then lossy ones, each group by the
// bytes of the host name. Short names are handed out in that order: valid
// 8.3 names first take their own (upper-cased), then the others get their
// BASIS~N.EXT aliases, so ties always break the same way. A name's alias
// depends only on the names of its class (alias_class_of: the same
// extension and first byte of the basis), so a change renumbers one class,
// and only when a short name of that class is next asked for.
//
// Storage is compact: the names in one byte string, ten bytes of record per
// entry, one open-addressing table of record numbers keyed by the
// upper-cased long name (filled to at most four fifths), and per class of aliased names a list of record
// numbers; an alias is kept as its number and spelled when it is asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::dos {

struct DosEntry {
  std::string host;        // the host name
  std::string long_name;   // the DOS long name (CP932)
  std::string short_name;  // the 8.3 name, upper case ("" when every alias number is taken)
  bool lossy;
  bool own_short;          // the long name is a valid 8.3 name and names itself
};

// Whether a comes before b in a listing.
bool listed_before(const DosEntry& a, const DosEntry& b);

class DirListing {
 public:
  // Adds a host name ("." and ".." are never entries, nor names longer than
  // 255 bytes, nor the temporary files of dos_pending.h); nothing when it is
  // there.
  void add(std::string_view host);
  void remove(std::string_view host);

  // The entry that a DOS name (CP932) names: the host name spelled exactly,
  // then the long name exactly, then the long name in either letter case,
  // then the short name; the first in listing order at each step. Null when
  // none. Its short name is filled only when it is its own; the entry is
  // good until the next call.
  const DosEntry* find(std::string_view dos_name);
  // The entry of a host name, with its short name; null when none.
  const DosEntry* find_host(std::string_view host);
  // The entries that `keep` keeps (it sees each with its short name), in
  // listing order.
  void select(const std::function<bool(const DosEntry&)>& keep, std::vector<DosEntry>* out);
  // Every entry in listing order, with short names; good until the next call.
  const std::vector<const DosEntry*>& in_order();

  // Makes room for about n entries before a reading; gives back the room
  // that growing left over after it.
  void reserve(size_t n);
  void settle();
  // The bytes of the names it holds (host names and short names), beside
  // which the benchmarks weigh its memory.
  size_t name_bytes();

 private:
  struct __attribute__((packed)) Record {
    uint32_t at;        // offset of the host name in names_; the long name follows when it differs
    uint8_t host_len;
    uint8_t long_len;
    uint8_t flags;
    uint8_t alias[3];   // the alias number of an aliased name once its class is numbered
    uint32_t alias_number() const { return alias[0] | alias[1] << 8 | static_cast<uint32_t>(alias[2]) << 16; }
    void set_alias(uint32_t n) {
      alias[0] = static_cast<uint8_t>(n);
      alias[1] = static_cast<uint8_t>(n >> 8);
      alias[2] = static_cast<uint8_t>(n >> 16);
    }
  };
  struct AliasClass {
    std::vector<uint32_t> members;  // aliased records; by alias number once numbered
    std::vector<uint32_t> claims;   // own short names of the form of an alias
    bool numbered = false;
  };

  std::string_view host_of(const Record& r) const;
  std::string_view long_of(const Record& r) const;
  bool before(uint32_t a, uint32_t b) const;
  uint32_t find_record(std::string_view host) const;
  uint32_t owner_of(std::string_view upper, uint32_t except) const;
  size_t slot_of(size_t hash) const;
  template <class Visit>
  void probe(std::string_view upper, Visit&& visit) const;
  void insert_index(uint32_t id, size_t hash);
  void erase_index(uint32_t id);
  void grow_index();
  void take_own(uint32_t id);
  void give_up_own(uint32_t id);
  void need_alias(uint32_t id);
  void drop_alias(uint32_t id);
  AliasClass& class_of(uint32_t id);
  void classify_pending();
  void number(AliasClass& c);
  void number_all();
  std::string short_name_of(uint32_t id);
  std::string upper_of(uint32_t id) const;
  void fill(uint32_t id, bool with_short, DosEntry* e);
  void compact();

  std::string names_;
  std::vector<Record> records_;
  std::vector<uint32_t> index_;    // record + 1 by hash of the upper-cased long name; 0 empty
  size_t live_ = 0;
  size_t tombs_ = 0;
  size_t dead_ = 0;                // records of removed names
  std::vector<uint32_t> pending_;  // aliased records not yet in a class
  std::unordered_map<std::string, AliasClass> classes_;
  DosEntry found_;
  std::vector<DosEntry> all_;
  std::vector<const DosEntry*> all_order_;
};

}  // namespace platform::dos
