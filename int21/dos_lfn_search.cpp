// The long-name search (INT 21h 714Eh, 714Fh, 71A1h with SI = 1: times as
// DOS date and time).
//
// A pattern with wildcards matches the long or the short name of an entry;
// one without names one entry as every other call finds names. The short
// name in the record is empty when the long name is itself the entry's
// 8.3 name.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "int21/dos.h"
#include "int21/dos_drive.h"
#include "int21/dos_errors.h"
#include "int21/dos_search_entries.h"
#include "int21/dos_wildcard.h"

namespace platform::dos {

namespace {

constexpr int kSearches = 16;

struct LfnSearch {
  bool used = false;
  SearchSet set;
  int allowed = 0;
  int required = 0;
  size_t next = 0;
};

LfnSearch g_searches[kSearches];

static_assert(offsetof(LfnFindRecord, long_name) == 44 && offsetof(LfnFindRecord, short_name) == 304,
              "the record of 714Eh");

void copy_name(char* out, size_t size, const std::string& name) {
  std::memset(out, 0, size);
  std::memcpy(out, name.data(), std::min(name.size(), size - 1));
}

void fill(const Candidate& c, const HostInfo& info, LfnFindRecord* record) {
  std::memset(record, 0, sizeof *record);
  record->attributes = static_cast<uint32_t>(info.attributes);
  record->creation_time = record->access_time = record->write_time = info.time;
  record->creation_date = record->access_date = record->write_date = info.date;
  record->size_low = info.size;
  copy_name(record->long_name, sizeof record->long_name, c.long_name);
  copy_name(record->short_name, sizeof record->short_name, c.own_short ? std::string() : c.short_name);
}

bool wanted(const LfnSearch& s, size_t i, HostInfo* info) {
  const std::string& p = s.set.pattern;
  const Candidate& c = s.set.candidates[i];
  if (s.set.wildcards && !long_name_match(p, c.long_name) && !long_name_match(p, c.short_name)) return false;
  if (!candidate_info(s.set, i, info)) return false;
  return attributes_allowed(info->attributes, s.allowed) && (info->attributes & s.required) == s.required;
}

int advance(LfnSearch* s, LfnFindRecord* record) {
  while (s->next < s->set.candidates.size()) {
    size_t i = s->next++;
    HostInfo info;
    if (!wanted(*s, i, &info)) continue;
    fill(s->set.candidates[i], info, record);
    return 0;
  }
  return fail(kNoMoreFiles);
}

}  // namespace

int lfn_find_first(const char* pattern, int allowed, int required, LfnFindRecord* record, int* search) {
  int i = 0;
  while (i < kSearches && g_searches[i].used) ++i;
  if (i == kSearches) return fail(kTooManyOpenFiles);
  LfnSearch s;
  if (int rc = backend_of_drive(drive_of_path(pattern))->search(pattern, NameRule::LongOrShort, false, &s.set)) {
    return rc;
  }
  s.allowed = allowed & 0xFF;
  s.required = required & 0xFF;
  if (int rc = advance(&s, record)) return rc;
  s.used = true;
  g_searches[i] = std::move(s);
  *search = i + 1;
  return 0;
}

int lfn_find_next(int search, LfnFindRecord* record) {
  if (search < 1 || search > kSearches || !g_searches[search - 1].used) return fail(kInvalidHandle);
  return advance(&g_searches[search - 1], record);
}

int lfn_find_close(int search) {
  if (search < 1 || search > kSearches || !g_searches[search - 1].used) return fail(kInvalidHandle);
  g_searches[search - 1] = LfnSearch();
  return 0;
}

}  // namespace platform::dos
