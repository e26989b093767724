// Find first and find next (INT 21h 4Eh, 4Fh): the 8.3 search.
//
// Found names are short names. Normal files are always found; hidden,
// system and directory entries only when the search attributes ask for
// them; a search for the volume label alone finds the label of an image's
// volume (host drives have none). As on DOS, a program never closes these searches, so the platform
// keeps the last few in a ring of slots; the record's reserved bytes name
// the slot, so a search whose slot was taken over by newer ones simply ends.
#include <algorithm>
#include <cstring>

#include "int21/dos.h"
#include "int21/dos_drive.h"
#include "int21/dos_errors.h"
#include "int21/dos_search_entries.h"
#include "int21/dos_wildcard.h"

namespace platform::dos {

namespace {

constexpr int kSlots = 16;

struct Search {
  uint32_t generation = 0;
  SearchSet set;
  FcbName pattern;
  int attributes = 0;
  size_t next = 0;
};

Search g_searches[kSlots];
int g_next_slot = 0;
uint32_t g_generation = 0;

// The reserved bytes: the drive, the slot and its generation.
void mark(FindRecord* record, int slot) {
  std::memset(record->reserved, 0, sizeof record->reserved);
  record->reserved[0] = static_cast<uint8_t>(g_searches[slot].set.drive);
  record->reserved[1] = static_cast<uint8_t>(slot);
  std::memcpy(record->reserved + 2, &g_searches[slot].generation, sizeof(uint32_t));
}

Search* search_of(const FindRecord* record) {
  int slot = record->reserved[1];
  uint32_t generation;
  std::memcpy(&generation, record->reserved + 2, sizeof generation);
  if (slot >= kSlots || generation == 0 || g_searches[slot].generation != generation) return nullptr;
  return &g_searches[slot];
}

bool name_matches(const Search& s, const Candidate& c) {
  return !s.set.wildcards || fcb_match(s.pattern, c.short_name);
}

// Fills the record with the next entry that matches, or ends the search.
int advance(Search* s, FindRecord* record) {
  while (s->next < s->set.candidates.size()) {
    size_t i = s->next++;
    const Candidate& c = s->set.candidates[i];
    HostInfo info;
    if (!name_matches(*s, c) || !candidate_info(s->set, i, &info) ||
        !attributes_allowed(info.attributes, s->attributes)) {
      continue;
    }
    record->attribute = static_cast<uint8_t>(info.attributes);
    record->time = info.time;
    record->date = info.date;
    record->size = info.size;
    std::memset(record->name, 0, sizeof record->name);
    std::memcpy(record->name, c.short_name.data(), std::min(c.short_name.size(), sizeof record->name - 1));
    return 0;
  }
  *s = Search();
  return fail(kNoMoreFiles);
}

}  // namespace

int find_first(const char* pattern, int attributes, FindRecord* record) {
  int slot = g_next_slot;
  g_next_slot = (g_next_slot + 1) % kSlots;
  Search& s = g_searches[slot];
  s = Search();
  bool label = attributes == kVolumeLabel;
  if (int rc = backend_of_drive(drive_of_path(pattern))->search(pattern, NameRule::Short, label, &s.set)) return rc;
  s.generation = ++g_generation;
  s.pattern = fcb_form(s.set.pattern);
  s.attributes = attributes;
  mark(record, slot);
  return advance(&s, record);
}

int find_next(FindRecord* record) {
  Search* s = search_of(record);
  if (!s) return fail(kNoMoreFiles);
  return advance(s, record);
}

}  // namespace platform::dos
