// DOS attributes and DOS date and time of host files.
#include "int21/dos_stat.h"

#include <sys/stat.h>

#include <cerrno>

#include "int21/dos.h"

namespace platform::dos {

namespace {

// The year counts from 1980 in the top seven bits, so only 1980 to 2107 fit; dos_date_time clamps
// to that range before it calls. 1 January 1980 packs to 0x0021.
uint16_t pack_date(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
// Seconds are halved to fit five bits, so an odd second is lost: 23:59:58 and 23:59:59 both give
// 0xBF7D.
uint16_t pack_time(int hour, int minute, int second) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

void fill_info(const struct stat& st, std::string_view name, HostInfo* info) {
  info->is_dir = S_ISDIR(st.st_mode);
  info->is_regular = S_ISREG(st.st_mode);
  info->read_only = (st.st_mode & S_IWUSR) == 0;
  int attributes = info->is_dir ? kDirectory : info->is_regular ? kArchive : kSystem;
  // A device or pipe without the owner's write bit still sets read_only, but its attributes stay
  // kSystem without kReadOnly.
  if (info->read_only && (info->is_dir || info->is_regular)) attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= kHidden;
  info->attributes = attributes;
  info->size = info->is_regular ? static_cast<uint32_t>(st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : st.st_size) : 0;
  dos_date_time(st.st_mtime, &info->date, &info->time);
}

}  // namespace

int host_info(const std::string& host_path, std::string_view name, HostInfo* info) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) {
    // The errno of stat is kept before lstat can overwrite it; a dangling link passes lstat and is
    // described by its own data.
    int err = errno;
    if (::lstat(host_path.c_str(), &st) != 0) return err;
  }
  fill_info(st, name, info);
  return 0;
}

int host_link_info(const std::string& host_path, std::string_view name, HostInfo* info, bool* is_link) {
  struct stat st;
  if (::lstat(host_path.c_str(), &st) != 0) return errno;
  *is_link = S_ISLNK(st.st_mode);
  fill_info(st, name, info);
  return 0;
}

void dos_date_time(time_t t, uint16_t* date, uint16_t* time) {
  tm local;
  if (!localtime_r(&t, &local) || local.tm_year + 1900 < 1980) {
    *date = pack_date(1980, 1, 1);
    *time = 0;
  } else if (local.tm_year + 1900 > 2107) {
    *date = pack_date(2107, 12, 31);
    *time = pack_time(23, 59, 58);
  } else {
    *date = pack_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    *time = pack_time(local.tm_hour, local.tm_min, local.tm_sec);
  }
}

bool host_time(uint16_t date, uint16_t time, time_t* t) {
  tm local = {};
  local.tm_year = (date >> 9) + 80;
  local.tm_mon = ((date >> 5) & 15) - 1;
  local.tm_mday = date & 31;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 63;
  local.tm_sec = (time & 31) * 2;
  // Lets mktime work out whether summer time applies, as the DOS stamp does not say.
  local.tm_isdst = -1;
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 59) {
    return false;
  }
  // mktime rolls an impossible day into the next month, 30 February to 1 or 2 March, so a changed
  // day shows that the date was invalid.
  tm check = local;
  *t = mktime(&local);
  return *t != static_cast<time_t>(-1) && local.tm_mday == check.tm_mday;
}

}  // namespace platform::dos
