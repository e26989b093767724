// The DOS view of a host file's metadata: attributes, size and time stamp.
//
// Directory 0x10; read-only when the owner's write bit is clear (so that it
// holds for root too); hidden when the name begins with '.'; archive on
// every regular file; anything that is neither a file nor a directory
// (devices, pipes, sockets, dangling links) is a system file, so that plain
// searches pass it over. Times are local DOS date and time (2-second steps,
// 1980-2107).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform::dos {

struct HostInfo {
  int attributes;
  uint32_t size;  // bytes, at most 0xFFFFFFFF
  uint16_t date;
  uint16_t time;
  bool is_dir;
  bool is_regular;
  bool read_only;  // the owner's write bit is clear
};

// stat of a host path (the link's own data when its target is missing);
// 0 or the host errno. `name` decides the hidden bit.
int host_info(const std::string& host_path, std::string_view name, HostInfo* info);

// lstat of a host path: 0 or the host errno, and whether it is a symbolic
// link (whose own data `info` then holds, not its target's).
int host_link_info(const std::string& host_path, std::string_view name, HostInfo* info, bool* is_link);

// Local DOS date and time of a host time.
void dos_date_time(time_t t, uint16_t* date, uint16_t* time);
// The host time of a DOS date and time; false when they name no valid moment.
bool host_time(uint16_t date, uint16_t time, time_t* t);

}  // namespace platform::dos
